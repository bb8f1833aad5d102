// Visual and interface components. They hold state only; the backends draw them from the draw list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

// How a sprite or image is drawn when it has no picture, or its picture is not found.
enum class Shape { Picture, Rect, RoundedRect, Circle };

// A world picture. Its rectangle is `size` world units, centred on the object.
class Sprite final : public Component {
 public:
  static constexpr Kind kKind = Kind::Sprite;
  Sprite() : Component(kKind) {}
  std::string picture;          // picture name in the atlases; when it is empty or not found, `shape` is drawn
  Color color = Color::White();
  Vec2 size{1, 1};
  int sortingOrder = 0;         // higher draws later (on top); ties keep hierarchy order
  bool flipX = false;
  Shape shape = Shape::Picture; // Picture falls back to Rect when the picture is missing
  float cornerRadius = 0.15f;   // RoundedRect corner, as a fraction of the shorter side
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// An interface picture of `size` canvas units, centred on the object. A fill shows only part of it:
// Horizontal from the left, Vertical from the bottom, Radial clockwise from the top.
class Image final : public Component {
 public:
  static constexpr Kind kKind = Kind::Image;
  Image() : Component(kKind) {}
  std::string picture;
  Color color = Color::White();
  Vec2 size{100, 100};
  float fillAmount = 1;         // 0..1
  FillMethod fillMethod = FillMethod::None;
  Shape shape = Shape::Picture;
  float cornerRadius = 0.15f;
  bool raycastTarget = true;    // takes touches (and blocks those below)
  int sortingOrder = 0;         // used only when the image sits in the world (under the world root)
};

enum class TextStyle { Plain, Outline, Shadow };
enum class TextAlign { Left, Center, Right };

// A text label. Text, font family, style and size go through setters that bump `version`, so a
// backend re-rasterises a label only when its version (or its rectangle width / wrap) changed.
class Label final : public Component {
 public:
  static constexpr Kind kKind = Kind::Label;
  Label() : Component(kKind) {}
  Color color = Color::White();
  Color outlineColor = Color::Black();  // outline or shadow colour
  TextAlign alignment = TextAlign::Center;
  Vec2 size{200, 50};           // the label's rectangle; with `wrap`, text wraps at size.x
  bool wrap = false;
  bool raycastTarget = false;
  int sortingOrder = 0;         // used only for world labels

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) { if (text != text_) { text_ = text; ++version_; } }
  const std::string& GetFontFamily() const { return fontFamily_; }
  void SetFontFamily(const std::string& family) { if (family != fontFamily_) { fontFamily_ = family; ++version_; } }
  TextStyle GetStyle() const { return style_; }
  void SetStyle(TextStyle style) { if (style != style_) { style_ = style; ++version_; } }
  // Canvas units for interface labels, world units for world labels.
  float GetFontSize() const { return fontSize_; }
  void SetFontSize(float size) { if (size != fontSize_) { fontSize_ = size; ++version_; } }
  uint64_t version() const { return version_; }

 private:
  std::string text_;
  std::string fontFamily_;
  TextStyle style_ = TextStyle::Plain;
  float fontSize_ = 36;
  uint64_t version_ = 1;
};

// A push button. Its clickable area is the rectangle of the Image on the same object (or of its Label
// when it has no Image). A touch that begins on it and ends over it clicks it: every onClick listener
// runs, in the order added. While pressed it is drawn tinted by `pressedTint`, and while not
// interactable by `disabledTint`.
class Button final : public Component {
 public:
  static constexpr Kind kKind = Kind::Button;
  Button() : Component(kKind) {}
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick.clear(); }
  // Runs the listeners as a click does (copying the list first, so a listener may change it).
  void Click();
  bool IsPressed() const { return pressed_; }

 private:
  friend class Scene;
  bool pressed_ = false;
};

// A horizontal slider over the rectangle of the Image on the same object. Pressing or dragging on it
// sets the value from the touch's position along it.
class Slider final : public Component {
 public:
  static constexpr Kind kKind = Kind::Slider;
  Slider() : Component(kKind) {}
  bool interactable = true;
  float minValue = 0, maxValue = 1;
  std::vector<std::function<void(float)>> onValueChanged;

  float GetValue() const { return value_; }
  // Sets the value (clamped) and calls the listeners when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 position of the value between min and max.
  float NormalizedValue() const;

 private:
  float value_ = 0;
};

// A scrolling view: the Image on the same object is the viewport (its children are clipped to it),
// `content` is a child moved by drags; `contentSize` is the scrollable area in canvas units.
// normalizedPosition is 0..1 each way (x 0 = left edge shown, y 1 = top edge shown).
class ScrollView final : public Component {
 public:
  static constexpr Kind kKind = Kind::ScrollView;
  ScrollView() : Component(kKind) {}
  Object* content = nullptr;
  Vec2 contentSize{0, 0};
  bool horizontal = false, vertical = true;
  bool interactable = true;

  Vec2 GetNormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);  // clamped to 0..1; moves the content
  Vec2 ViewportSize() const;
  // Moves the content by a canvas-space drag delta, within its limits.
  void ScrollBy(Vec2 delta);
};

// Multiplies the alpha of its subtree, and can make the subtree ignore touches.
class CanvasGroup final : public Component {
 public:
  static constexpr Kind kKind = Kind::CanvasGroup;
  CanvasGroup() : Component(kKind) {}
  float alpha = 1;
  bool interactable = true;     // false: buttons, sliders and scroll views below do not respond
  bool blocksRaycasts = true;   // false: the subtree is invisible to touches
};

}  // namespace eng
