// Behaviour of the interface components: button clicks, slider values, scroll positions.
#include "engine/Visuals.h"

#include <algorithm>

namespace eng {

void Button::Click() {
  auto listeners = onClick;
  for (auto& fn : listeners)
    if (fn) fn();
}

void Slider::SetValueWithoutNotify(float v) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value_ = Clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) {
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
      if (fn) fn(value_);
  }
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

namespace {
Vec2 ContentSizeOf(const ScrollView& sv) {
  if (sv.contentSize.x > 0 || sv.contentSize.y > 0) return sv.contentSize;
  if (sv.content)
    if (auto* img = sv.content->Get<Image>()) return img->size;
  return {0, 0};
}
// Content centre positions that show the left / right (x) and bottom / top (y) edges.
void Limits(const ScrollView& sv, Vec2& atStart, Vec2& atEnd) {
  Vec2 v = sv.ViewportSize(), c = ContentSizeOf(sv);
  // x: normalized 0 shows the left edge, 1 the right edge.
  atStart.x = (c.x - v.x) * 0.5f;
  atEnd.x = (v.x - c.x) * 0.5f;
  // y: normalized 0 shows the bottom edge, 1 the top edge.
  atStart.y = (c.y - v.y) * 0.5f;
  atEnd.y = (v.y - c.y) * 0.5f;
}
}  // namespace

Vec2 ScrollView::ViewportSize() const {
  if (owner)
    if (auto* img = owner->Get<Image>()) return img->size;
  return {0, 0};
}

Vec2 ScrollView::GetNormalizedPosition() const {
  if (!content) return {0, 1};
  Vec2 s, e;
  Limits(*this, s, e);
  Vec2 p = content->localPosition.xy();
  Vec2 n{0, 1};
  if (e.x != s.x && s.x > e.x) n.x = Clamp01((p.x - s.x) / (e.x - s.x));
  if (e.y != s.y && s.y > e.y) n.y = Clamp01((p.y - s.y) / (e.y - s.y));
  return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
  if (!content) return;
  Vec2 s, e;
  Limits(*this, s, e);
  n = {Clamp01(n.x), Clamp01(n.y)};
  // Content smaller than the viewport rests at its left / top edge.
  float x = s.x > e.x ? Lerp(s.x, e.x, n.x) : s.x;
  float y = s.y > e.y ? Lerp(s.y, e.y, n.y) : e.y;
  if (horizontal || s.x > e.x) content->localPosition.x = x;
  if (vertical || s.y > e.y) content->localPosition.y = y;
}

void ScrollView::ScrollBy(Vec2 delta) {
  if (!content) return;
  Vec2 s, e;
  Limits(*this, s, e);
  Vec3 p = content->localPosition;
  if (horizontal) {
    p.x += delta.x;
    float lo = std::min(s.x, e.x), hi = std::max(s.x, e.x);
    p.x = s.x > e.x ? Clamp(p.x, lo, hi) : s.x;
  }
  if (vertical) {
    p.y += delta.y;
    float lo = std::min(s.y, e.y), hi = std::max(s.y, e.y);
    p.y = s.y > e.y ? Clamp(p.y, lo, hi) : e.y;
  }
  content->localPosition = p;
}

}  // namespace eng
