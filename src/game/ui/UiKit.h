// Small builders for interface pieces made in code: images, labels, buttons and sliders.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Visuals.h"

namespace eng {
class Scene;
class Object;
}  // namespace eng

enum class TextType : int;
class Panel;

namespace ui {

// The default font family of the game's labels.
inline constexpr const char* kFontFamily = "CookieRun";

// Text colours of the interface: dark ink on light panels, white with an outline on the playfield.
inline constexpr eng::Color kInk{0.23f, 0.16f, 0.25f, 1};
inline constexpr eng::Color kPanelColor{1.0f, 0.97f, 0.9f, 1};
// The pop-up frame with its title band, and the one without for pop-ups that have no title.
inline constexpr const char* kPanelPicture = "ui/panel";
inline constexpr const char* kPlainPanelPicture = "ui/panel_plain";

// Whether the built art (the picture atlas) is among the scene's content roots. With it, pieces draw
// their pictures untinted; without it (a build without the asset step) they draw as plain shapes in
// their own colours, so the screen stays readable either way.
bool HasArt(eng::Scene& scene);
// `color` when the piece draws as a shape, white (the picture's own colours) when it has art.
eng::Color Tint(eng::Scene& scene, eng::Color color);
// Makes `image` draw `picture` when the art exists, else `shape` in `color`.
void SetPicture(eng::Scene& scene, eng::Image& image, const std::string& picture, eng::Color color,
                eng::Shape shape);

// A pop-up's frame: an Image of `size` canvas units on `panel` itself, the pop-up picture with its
// title band (or the plain one), rounded by `cornerRadius` of its shorter side.
eng::Image* PanelFrame(eng::Scene& scene, eng::Object* panel, eng::Vec2 size, bool titled = true,
                       float cornerRadius = 0.1f);

// An object under `parent` with an Image of `size` canvas units, drawn as SetPicture says.
eng::Object* MakeImage(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size,
                       eng::Color color, const std::string& picture = "",
                       eng::Shape shape = eng::Shape::RoundedRect);

// A label on its own object (no touches), in the game's font family.
eng::Label* MakeLabel(eng::Scene& scene, eng::Object* parent, const std::string& name,
                      const std::string& text, float fontSize, eng::Color color = kInk,
                      eng::TextStyle style = eng::TextStyle::Plain, eng::Vec2 size = {300, 60});

// A label with fixed wording, one row of the text table: filled when it first runs and each time it
// is shown again, in the language's font family.
eng::Label* MakeTextLabel(eng::Scene& scene, eng::Object* parent, const std::string& name, TextType type,
                          int row, float fontSize, eng::Color color = kInk,
                          eng::TextStyle style = eng::TextStyle::Plain, eng::Vec2 size = {300, 60});

// A button: an image that clicks, with an optional label on it.
struct ButtonParts {
    eng::Object* object = nullptr;
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    eng::Label* label = nullptr;
};
ButtonParts MakeButton(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size,
                       eng::Color color, const std::string& picture, std::function<void()> onClick,
                       const std::string& text = "", float fontSize = 40,
                       eng::Shape shape = eng::Shape::RoundedRect);

// The round red close button of panels and screens ("ui/close", or a red circle with an X without
// the art) under `parent`, centred at `position`, `size` units across (90, or 84 on the small
// panels, whose X is smaller too); a click runs `onClick`.
ButtonParts MakeCloseButton(eng::Scene& scene, eng::Object* parent, eng::Vec2 position,
                            std::function<void()> onClick, float size = 90);
// The same button made `panel`'s close button: a click closes the panel (Panel::SetCloseButton).
eng::Button* MakeCloseButton(eng::Scene& scene, Panel* panel, eng::Vec2 position, float size = 90);

// A horizontal slider with a track and a fill that follows its value.
struct SliderParts {
    eng::Object* object = nullptr;
    eng::Slider* slider = nullptr;
    eng::Image* fill = nullptr;
    eng::Object* knob = nullptr;  // follows the value
};
// Shows `value` on a slider made by MakeSlider without calling its listeners.
void ShowSliderValue(const SliderParts& parts, float value);
SliderParts MakeSlider(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size);

}  // namespace ui
