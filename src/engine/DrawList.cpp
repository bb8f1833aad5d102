// Building the ordered draw list every backend draws from.
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace eng {
namespace {

// Flattens a scene's object trees into the list of items to draw. BuildDrawList walks the world
// tree and the canvas tree with a Walk each, and Visit hands transform, alpha, interactability and
// clip down from parent to child while appending items to that Walk. World items are then sorted
// and interface items placed after them, so the interface draws on top. FillPolygon later turns
// the fill that SetFill stored in an item into an outline.
struct Walk {
  const Scene& scene;
  bool ui;
  Affine2 toScreen;  // space → screen
  std::vector<std::pair<int, DrawItem>> items;  // (sortingOrder, item) in hierarchy order
};

// Needs it.size set beforehand. Rectangle and picture coordinates are cut by the same fraction, so
// a partial fill crops the picture instead of squeezing it: width 200 at 0.25 gives x from -100 to
// -50 and u from 0 to 0.25. Radial keeps both whole, as FillPolygon cuts the pie from fillAmount.
void SetFill(DrawItem& it, FillMethod method, float amount) {
  Vec2 h = it.size * 0.5f;
  it.fillMethod = method;
  it.fillAmount = Clamp01(amount);
  it.localRect = {{-h.x, -h.y}, {h.x, h.y}};
  it.uvRect = {{0, 0}, {1, 1}};
  float f = it.fillAmount;
  if (method == FillMethod::Horizontal) {
    it.localRect.max.x = -h.x + it.size.x * f;
    it.uvRect.max.x = f;
  } else if (method == FillMethod::Vertical) {
    it.localRect.max.y = -h.y + it.size.y * f;
    it.uvRect.min.y = 1 - f;  // v runs down the picture; the fill grows up from the bottom
  }
}

void Visit(Walk& w, const Object* o, const Affine2& parentM, float alpha, bool interactable, bool clipped, Rect clip) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!o->activeSelf() || o->IsDestroyed()) return;
  if (auto* g = o->Get<CanvasGroup>()) {
    alpha *= g->alpha;
    interactable = interactable && g->interactable;
  }
  Affine2 m = parentM * o->LocalMatrix();
  Affine2 screen = w.toScreen * m;
  const Button* button = o->Get<Button>();
  for (auto& c : o->Components()) {
    DrawItem it;
    int order = 0;
    const Component::Kind kind = c->kind();
    if (kind == Component::Kind::Sprite) {
      auto* s = static_cast<const Sprite*>(c.get());
      it.kind = DrawItem::Kind::Sprite;
      it.sprite = s;
      it.size = s->size;
      it.color = s->color;
      it.picture = s->picture;  // a found picture wins; the shape is its stand-in
      it.shape = s->shape;
      it.cornerRadius = s->cornerRadius;
      it.flipX = s->flipX;
      order = s->sortingOrder;
      SetFill(it, FillMethod::None, 1);
    } else if (kind == Component::Kind::Image) {
      auto* im = static_cast<const Image*>(c.get());
      it.kind = DrawItem::Kind::Image;
      it.image = im;
      it.size = im->size;
      it.color = im->color;
      it.picture = im->picture;  // a found picture wins; the shape is its stand-in
      it.shape = im->shape;
      it.cornerRadius = im->cornerRadius;
      order = im->sortingOrder;
      if (button) {
        // Disabled wins over pressed, and a non-interactable canvas group on the object or an
        // ancestor disables the button too. The tint reaches only images on the button's own
        // object, not those of its children.
        if (!(button->interactable && interactable)) it.color = it.color * button->disabledTint;
        else if (button->IsPressed()) it.color = it.color * button->pressedTint;
      }
      SetFill(it, im->fillMethod, im->fillAmount);
      // Tests the clamped amount, so negative fills are dropped as well; an image without a fill
      // method is drawn whatever its amount.
      if (im->fillMethod != FillMethod::None && it.fillAmount <= 0) continue;
    } else if (kind == Component::Kind::Label) {
      auto* lb = static_cast<const Label*>(c.get());
      if (lb->GetText().empty()) continue;
      it.kind = DrawItem::Kind::Label;
      it.label = lb;
      it.size = lb->size;
      it.color = lb->color;
      order = lb->sortingOrder;
      SetFill(it, FillMethod::None, 1);
    } else {
      continue;
    }
    it.color.a *= alpha;
    if (it.color.a <= 0) continue;
    it.object = o;
    it.ui = w.ui;
    it.toScreen = screen;
    it.clipped = clipped;
    it.clipRect = clip;
    w.items.emplace_back(order, std::move(it));
  }
  // Set after this object's own items were added, so the clip affects only descendants. Nested
  // scroll views intersect their clips.
  if (o->Get<ScrollView>()) {
    if (auto* im = o->Get<Image>()) {
      Rect r = BoundsOf(screen, im->size);
      clip = clipped ? Rect::Intersect(clip, r) : r;
      clipped = true;
    }
  }
  for (const Object* ch : o->GetChildren()) Visit(w, ch, m, alpha, interactable, clipped, clip);
}

}  // namespace

std::vector<DrawItem> BuildDrawList(const Scene& scene) {
  std::vector<DrawItem> out;
  const Camera& cam = scene.camera();
  Walk world{scene, false, cam.WorldToScreenMatrix(), {}};
  for (const Object* c : scene.WorldRoot()->GetChildren()) Visit(world, c, Affine2{}, 1, true, false, Rect{});
  // Stability keeps hierarchy order among equal sorting orders.
  std::stable_sort(world.items.begin(), world.items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Walk ui{scene, true, cam.CanvasToScreenMatrix(), {}};
  for (const Object* c : scene.CanvasRoot()->GetChildren()) Visit(ui, c, Affine2{}, 1, true, false, Rect{});
  out.reserve(world.items.size() + ui.items.size());
  for (auto& [o, it] : world.items) out.push_back(std::move(it));
  for (auto& [o, it] : ui.items) out.push_back(std::move(it));
  return out;
}

std::vector<Vec2> FillPolygon(const DrawItem& item, int segments) {
  const Rect& r = item.localRect;
  if (item.fillMethod != FillMethod::Radial || item.fillAmount >= 1) {
    if (item.fillMethod == FillMethod::Radial) {
      Vec2 h = item.size * 0.5f;
      return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    }
    return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  }
  Vec2 h = item.size * 0.5f;
  float end = item.fillAmount * 2 * kPi;
  std::vector<float> angles;
  int steps = std::max(4, segments);
  // The steps divide the filled angle: a quarter fill with 48 segments advances 1.875 degrees at a
  // time.
  for (int i = 0; i <= steps; ++i) {
    float a = end * i / steps;
    angles.push_back(a);
  }
  // The rectangle's corners, so the pie's outer edge follows the rectangle exactly.
  float ca = std::atan2(h.x, h.y);
  // On a square the corners lie at 45, 135, 225 and 315 degrees; a half fill adds the first two.
  for (float a : {ca, kPi - ca, kPi + ca, 2 * kPi - ca})
    if (a < end) angles.push_back(a);
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> poly{{0, 0}};
  for (float a : angles) {
    Vec2 d{std::sin(a), std::cos(a)};  // clockwise from the top
    // Stretches the direction until it meets the nearer side. With half size (100, 50), 90 degrees
    // gives (100, 0); the huge fallback avoids dividing by almost zero.
    float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
    poly.push_back(d * std::min(tx, ty));
  }
  return poly;
}

}  // namespace eng
