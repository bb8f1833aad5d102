// Interface input: hit-testing the canvas and routing touches to buttons, sliders and scroll views.
#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Visuals.h"

namespace eng {
namespace {

// Distance in canvas units a touch must travel before a press inside a scroll view becomes a drag.
constexpr float kDragThreshold = 20.0f;

struct UIHit {
  Object* object = nullptr;
  bool interactable = true;
  int order = -1;  // where it comes in drawing order
  Rect rect;       // its rectangle on the canvas
};

// The nearest button to a touch that lands outside it but within the touch floor around it.
struct NearHit {
  Object* object = nullptr;
  float distance = 0;
  int order = -1;
  Rect rect;
};

// Takes the point back into the object's own space, so the test follows the matrix instead of a
// screen-aligned box. The rectangle is centred on the origin and its edges count: with size 100 x
// 40, local (50, -20) is inside.
bool InsideRect(const Affine2& m, Vec2 size, Vec2 p) {
  Vec2 l = m.Inverse().Apply(p);
  return std::abs(l.x) <= size.x * 0.5f && std::abs(l.y) <= size.y * 0.5f;
}

// What a touch at p meets on the canvas: the topmost hit, and with a touch floor (`floor` canvas
// units, 0 = none) the buttons drawn above it whose grown rectangles hold p.
struct HitSearch {
  Vec2 p;
  float floor = 0;
  int order = 0;
  UIHit best;
  NearHit near;
};

// The distance from p to a rectangle it lies outside of, when p lies within the rectangle grown to
// `floor` each way around its centre; else a negative number.
float NearDistance(const Rect& r, float floor, Vec2 p) {
  Vec2 c = (r.min + r.max) * 0.5f;
  float hw = std::max(r.max.x - r.min.x, floor) * 0.5f;
  float hh = std::max(r.max.y - r.min.y, floor) * 0.5f;
  if (std::abs(p.x - c.x) > hw || std::abs(p.y - c.y) > hh) return -1;
  float dx = std::max({r.min.x - p.x, 0.0f, p.x - r.max.x});
  float dy = std::max({r.min.y - p.y, 0.0f, p.y - r.max.y});
  return dx > 0 || dy > 0 ? std::sqrt(dx * dx + dy * dy) : -1;
}

// Walks the canvas in drawing order; the last hit is the topmost.
void HitWalk(Object* o, const Affine2& parentM, bool interactable, bool hasClip, Rect clip, HitSearch& s) {
  if (!o->activeSelf() || o->IsDestroyed()) return;
  if (auto* g = o->Get<CanvasGroup>()) {
    if (!g->blocksRaycasts) return;
    interactable = interactable && g->interactable;
  }
  const Vec2 p = s.p;
  const int order = s.order++;
  Affine2 m = parentM * o->LocalMatrix();
  bool inClip = !hasClip || clip.Contains(p);
  if (inClip) {
    bool hit = false;
    Image* img = o->Get<Image>();
    Label* lab = o->Get<Label>();
    Vec2 size{0, 0};
    if (img && img->raycastTarget && InsideRect(m, img->size, p)) hit = true, size = img->size;
    if (!hit && lab && lab->raycastTarget && InsideRect(m, lab->size, p)) hit = true, size = lab->size;
    if (hit) {
      s.best = {o, interactable, order, BoundsOf(m, size)};
      // A button drawn below what the touch met is out of reach, and must not keep the touch from a
      // button drawn above it whose grown rectangle also holds the touch.
      s.near = NearHit{};
    }
    Button* button = s.floor > 0 && interactable && !hit ? o->Get<Button>() : nullptr;
    if (button && button->interactable) {
      size = img && img->raycastTarget ? img->size : lab && lab->raycastTarget ? lab->size : Vec2{0, 0};
      Rect r = BoundsOf(m, size);
      float d = size.x > 0 && size.y > 0 ? NearDistance(r, s.floor, p) : -1;
      // The nearest; of two as near, the one drawn later (on top).
      if (d >= 0 && (!s.near.object || d <= s.near.distance)) s.near = {o, d, order, r};
    }
  }
  if (o->Get<ScrollView>()) {
    if (auto* img = o->Get<Image>()) {
      Rect r = BoundsOf(m, img->size);
      clip = hasClip ? Rect::Intersect(clip, r) : r;
      hasClip = true;
    }
  }
  for (Object* c : o->GetChildren()) HitWalk(c, m, interactable, hasClip, clip, s);
}

Vec2 RectSizeOf(Object* o) {
  if (auto* img = o->Get<Image>()) return img->size;
  if (auto* lab = o->Get<Label>()) return lab->size;
  return {0, 0};
}

// Whether any CanvasGroup above (or on) `o` turns interaction off.
bool GroupsInteractable(Object* o) {
  for (Object* a = o; a; a = a->GetParent())
    if (auto* g = a->Get<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

// Sets the value from the horizontal position only. With width 200, range 0 to 10 and local x 50,
// t is (50 + 100) / 200 = 0.75 and the value 7.5; positions beyond either end clamp to that end.
void SetSliderFrom(Object* o, Slider* s, Vec2 canvasPos) {
  Vec2 size = RectSizeOf(o);
  // Also covers an object with neither image nor label, whose size is zero, and keeps the division
  // below valid.
  if (size.x <= 0) return;
  Vec2 local = o->InverseTransformPoint(canvasPos);
  float t = Clamp01((local.x + size.x * 0.5f) / size.x);
  s->SetValue(Lerp(s->minValue, s->maxValue, t));
}

}  // namespace

Object* Scene::RaycastUI(Vec2 screenPos) const {
  HitSearch s;
  s.p = camera_.ScreenToCanvas(screenPos);
  s.floor = ctx_->minTouchPx * camera_.CanvasPerPixel();
  for (Object* c : canvasRoot_->GetChildren()) HitWalk(c, Affine2{}, true, false, Rect{}, s);
  // The nearest button around the touch takes it when drawn above what the touch met. A touch on a
  // button or a slider stays theirs, unless the nearer button lies on top of it (on a shade that
  // closes the panel when touched, for one).
  if (!s.near.object || s.near.order <= s.best.order) return s.best.object;
  for (Object* a = s.best.object; a && a != canvasRoot_; a = a->GetParent())
    if (a->Get<Button>() || a->Get<Slider>()) {
      const Rect& under = s.best.rect;
      const Rect& over = s.near.rect;
      bool onTop = under.min.x <= over.min.x && under.min.y <= over.min.y && under.max.x >= over.max.x &&
                   under.max.y >= over.max.y;
      return onTop ? s.near.object : s.best.object;
    }
  return s.near.object;
}

bool Scene::IsPointerOverUI(Vec2 screenPos) const { return RaycastUI(screenPos) != nullptr; }

// Stays true for a touch whose target was cleared, because its entry remains until the touch ends
// or disappears.
bool Scene::IsTouchOnUI(int touchId) const {
  for (auto& p : pointers_)
    if (p.touchId == touchId) return true;
  return false;
}

// Destroy and FlushDestroys call this for each object of a doomed subtree, before anything is
// freed, so no pointer entry keeps a freed object.
void Scene::OnObjectDeactivated(Object* obj) {
  for (auto& p : pointers_) {
    if (p.target && p.target->IsChildOf(obj)) {
      if (auto* b = p.target->Get<Button>()) b->pressed_ = false;
      p.target = nullptr;  // the touch stays on the interface but acts on nothing
    }
    if (p.scroll && p.scroll->IsChildOf(obj)) p.scroll = nullptr;
  }
}

void Scene::RouteUI() {
  Input& in = input();
  // Drop pointers whose touch is gone.
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [&](const UIPointer& p) {
                                   // A touch can vanish without its end being handled here; the
                                   // button is then released without a click.
                                   if (in.FindTouch(p.touchId)) return false;
                                   if (p.target)
                                     if (auto* b = p.target->Get<Button>()) b->pressed_ = false;
                                   return true;
                                 }),
                 pointers_.end());

  float cpp = camera_.CanvasPerPixel();
  for (const Touch& t : in.Touches()) {
    Vec2 cpos = camera_.ScreenToCanvas(t.position);
    if (t.phase == TouchPhase::Began) {
      Object* hit = RaycastUI(t.position);
      // No entry is made for a miss, so this touch stays outside the interface even if it later
      // slides onto a button.
      if (!hit) continue;
      UIPointer p;
      p.touchId = t.id;
      p.startPos = cpos;
      // The nearest control at or above the hit handles it.
      for (Object* a = hit; a && a != canvasRoot_; a = a->GetParent()) {
        // A hit on a label inside a button resolves to the button. If no control is found, the
        // target stays null and the touch is merely blocked.
        if (a->Get<Button>() || a->Get<Slider>() || a->Get<ScrollView>()) { p.target = a; break; }
      }
      if (p.target) {
        for (Object* a = p.target->GetParent(); a && a != canvasRoot_; a = a->GetParent())
          if (a->Get<ScrollView>()) { p.scroll = a; break; }
        bool groupsOk = GroupsInteractable(p.target);
        if (auto* b = p.target->Get<Button>()) {
          // A disabled control loses the target, but the entry is still stored below, so the touch
          // remains held by the interface.
          if (b->interactable && groupsOk) b->pressed_ = true;
          else p.target = nullptr;
        } else if (auto* s = p.target->Get<Slider>()) {
          if (s->interactable && groupsOk) SetSliderFrom(p.target, s, cpos);
          else p.target = nullptr;
        } else if (auto* sv = p.target->Get<ScrollView>()) {
          if (sv->interactable && groupsOk) p.dragging = true;
          else p.target = nullptr;
        }
      }
      pointers_.push_back(p);
      continue;
    }
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const UIPointer& p) { return p.touchId == t.id; });
    if (it == pointers_.end()) continue;
    UIPointer& p = *it;
    Object* target = p.target;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      if (!target) continue;
      if (auto* b = target->Get<Button>()) {
        // Moving from (100, 100) to (100, 125) covers 25 units, more than 20, so the scroll view
        // takes over and at once scrolls the full 25. Exactly 20 is still a press.
        if (p.scroll && Vec2::Distance(cpos, p.startPos) > kDragThreshold) {
          // A press inside a scroll view that starts to travel becomes a scroll.
          b->pressed_ = false;
          p.target = p.scroll;
          p.scroll = nullptr;
          p.dragging = true;
          if (auto* sv = p.target->Get<ScrollView>()) sv->ScrollBy(cpos - p.startPos);
        } else {
          Object* over = RaycastUI(t.position);
          // Sliding off the button releases it and sliding back presses it again.
          b->pressed_ = over && over->IsChildOf(target);
        }
      } else if (auto* s = target->Get<Slider>()) {
        if (t.phase == TouchPhase::Moved) SetSliderFrom(target, s, cpos);
      } else if (auto* sv = target->Get<ScrollView>()) {
        // The touch delta is in pixels with y opposite to the canvas, hence the sign change and
        // the scaling.
        if (t.phase == TouchPhase::Moved) sv->ScrollBy(Vec2{t.deltaPosition.x, -t.deltaPosition.y} * cpp);
      }
      continue;
    }
    // Ended or Canceled.
    if (target) {
      if (auto* b = target->Get<Button>()) {
        b->pressed_ = false;
        // A click needs the release over the same button it began on.
        Object* over = t.phase == TouchPhase::Ended ? RaycastUI(t.position) : nullptr;
        // A canceled touch leaves `over` null and so never clicks. The interactable states are
        // read again because they may have changed since the press.
        if (over && over->IsChildOf(target) && b->interactable && GroupsInteractable(target) &&
            target->IsActiveInHierarchy())
          b->Click();
      } else if (auto* s = target->Get<Slider>()) {
        if (t.phase == TouchPhase::Ended) SetSliderFrom(target, s, cpos);
      } else if (auto* sv = target->Get<ScrollView>()) {
        if (t.phase == TouchPhase::Ended) sv->ScrollBy(Vec2{t.deltaPosition.x, -t.deltaPosition.y} * cpp);
      }
    }
    // The vector may have changed inside a click listener; find the pointer again.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [&](const UIPointer& q) { return q.touchId == t.id; }),
                    pointers_.end());
  }
}

}  // namespace eng
