// The flat, ordered list of what to draw, the same for every backend.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Visuals.h"

namespace eng {

class Scene;
class Object;

// One thing to draw. `toScreen` maps the item's local space (its rectangle centred on 0,0, `size`
// units wide and high, y up) to screen pixels (y down). Colours already carry the canvas groups'
// alpha and button tints. Items come back to front last.
struct DrawItem {
  enum class Kind { Sprite, Image, Label };
  Kind kind = Kind::Sprite;
  const Object* object = nullptr;
  const Sprite* sprite = nullptr;   // the component, by kind
  const Image* image = nullptr;
  const Label* label = nullptr;
  bool ui = false;
  Affine2 toScreen;
  Vec2 size{};
  Color color = Color::White();
  std::string picture;              // "" for shapes and labels
  Shape shape = Shape::Picture;
  float cornerRadius = 0;
  bool flipX = false;
  // Fill: the drawn part of the rectangle in local units and the matching picture coordinates
  // (0..1, v down). Radial fills also need fillAmount (clockwise from the top); see FillPolygon.
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  Rect localRect{};
  Rect uvRect{{0, 0}, {1, 1}};
  // A scroll view's viewport clips its content: the clip in screen pixels.
  bool clipped = false;
  Rect clipRect{};
};

// Builds the draw list of `scene`: world items (sprites, world images and labels) ordered by
// sortingOrder then hierarchy order, then interface items in hierarchy order. Objects not active in
// the hierarchy, fully transparent items and empty fills are left out.
std::vector<DrawItem> BuildDrawList(const Scene& scene);

// The outline of the drawn part of an item in its local space: the fill rectangle, or for a radial
// fill the pie from the top clockwise (centre first, then `segments` steps of the whole circle).
std::vector<Vec2> FillPolygon(const DrawItem& item, int segments = 48);

}  // namespace eng
