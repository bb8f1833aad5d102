// Builders for interface pieces made in code.
#include "game/ui/UiKit.h"

#include "engine/Scene.h"
#include "game/localisation/GlyphFontLocalizer.h"
#include "game/ui/Panel.h"

namespace ui {

// Builds images, labels, buttons and sliders, with a fallback for running without the picture
// atlas. Images get their look from SetPicture, which uses this check to choose between the named
// picture and a plain coloured shape. Labels share DressLabel, and buttons and sliders are put
// together from these pieces and returned as a struct of parts. A null parent puts the object
// under the canvas root.
bool HasArt(eng::Scene& scene) {
    return scene.resources().Exists("atlas/atlas.json");
}

// With art the tint is white, so a picture keeps its own colours and only the alpha of the given
// colour is used.
eng::Color Tint(eng::Scene& scene, eng::Color color) {
    return HasArt(scene) ? eng::Color::White().WithAlpha(color.a) : color;
}

void SetPicture(eng::Scene& scene, eng::Image& image, const std::string& picture, eng::Color color,
                eng::Shape shape) {
    image.picture = picture;
    // Both a name and the atlas are needed for a picture. An empty name gives the coloured shape
    // even when the art is there, which is how plain shapes are made.
    if (!picture.empty() && HasArt(scene)) {
        image.shape = eng::Shape::Picture;
        image.color = eng::Color::White().WithAlpha(color.a);
    } else {
        image.shape = shape;
        image.color = color;
    }
}

eng::Image* PanelFrame(eng::Scene& scene, eng::Object* panel, eng::Vec2 size, bool titled, float cornerRadius) {
    // The frame is added to the panel's own object, not to a child.
    auto* frame = panel->Add<eng::Image>();
    frame->size = size;
    SetPicture(scene, *frame, titled ? kPanelPicture : kPlainPanelPicture, kPanelColor, eng::Shape::RoundedRect);
    frame->cornerRadius = cornerRadius;
    return frame;
}

eng::Object* MakeImage(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size,
                       eng::Color color, const std::string& picture, eng::Shape shape) {
    auto* obj = scene.Create<eng::Object>(name, parent ? parent : scene.CanvasRoot());
    auto* img = obj->Add<eng::Image>();
    img->size = size;
    SetPicture(scene, *img, picture, color, shape);
    return obj;
}

namespace {
eng::Label* DressLabel(eng::Object* obj, const std::string& text, float fontSize, eng::Color color,
                       eng::TextStyle style, eng::Vec2 size) {
    auto* label = obj->Add<eng::Label>();
    label->SetFontFamily(kFontFamily);
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetStyle(style);
    label->color = color;
    label->size = size;
    // Labels take no taps, so the text on a button does not block the button beneath it.
    label->raycastTarget = false;
    return label;
}
}  // namespace

eng::Label* MakeLabel(eng::Scene& scene, eng::Object* parent, const std::string& name,
                      const std::string& text, float fontSize, eng::Color color, eng::TextStyle style,
                      eng::Vec2 size) {
    // The label's object follows the language's font family.
    auto* obj = scene.Create<GlyphFontLocalizer>(name, parent ? parent : scene.CanvasRoot());
    return DressLabel(obj, text, fontSize, color, style, size);
}

eng::Label* MakeTextLabel(eng::Scene& scene, eng::Object* parent, const std::string& name, TextType type,
                          int row, float fontSize, eng::Color color, eng::TextStyle style, eng::Vec2 size) {
    auto* obj = scene.Create<TextLocalizer>(name, parent ? parent : scene.CanvasRoot());
    // The type and row are stored on the object and the label starts empty; this function does not
    // look the text up itself.
    obj->Type = type;
    obj->Index = row;
    return DressLabel(obj, "", fontSize, color, style, size);
}

ButtonParts MakeButton(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size,
                       eng::Color color, const std::string& picture, std::function<void()> onClick,
                       const std::string& text, float fontSize, eng::Shape shape) {
    ButtonParts parts;
    parts.object = MakeImage(scene, parent, name, size, color, picture, shape);
    parts.image = parts.object->Get<eng::Image>();
    parts.button = parts.object->Add<eng::Button>();
    // An empty handler is not registered, so a caller can pass none and attach the action later,
    // as the panel version of MakeCloseButton does.
    if (onClick) parts.button->AddListener(std::move(onClick));
    if (!text.empty()) {
        // The text box is 16 narrower than the button, so a 200 wide button gets 184 for its text.
        parts.label = MakeLabel(scene, parts.object, name + "Text", text, fontSize, eng::Color::White(),
                                eng::TextStyle::Outline, {size.x - 16, size.y});
        parts.label->outlineColor = kInk;
    }
    return parts;
}

ButtonParts MakeCloseButton(eng::Scene& scene, eng::Object* parent, eng::Vec2 position,
                            std::function<void()> onClick, float size) {
    // The letter X is used only without art; with art the text is empty and MakeButton makes no
    // label.
    auto parts = MakeButton(scene, parent, "XBtn", {size, size}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a), "ui/close",
                            std::move(onClick), HasArt(scene) ? "" : "X", size < 90 ? 40 : 44, eng::Shape::Circle);
    parts.object->localPosition = {position.x, position.y, 0};
    return parts;
}

eng::Button* MakeCloseButton(eng::Scene& scene, Panel* panel, eng::Vec2 position, float size) {
    // Five arguments select the version above, with the panel as parent. No click handler is
    // given, because the button is handed to the panel through SetCloseButton.
    eng::Button* button = MakeCloseButton(scene, panel, position, nullptr, size).button;
    panel->SetCloseButton(button);
    return button;
}

SliderParts MakeSlider(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size) {
    SliderParts parts;
    parts.object =
        MakeImage(scene, parent, name, size, eng::Color::FromBytes(0xd8, 0xcc, 0xbd), "ui/slider_back");
    parts.slider = parts.object->Add<eng::Slider>();
    auto* fillObj = MakeImage(scene, parts.object, name + "Fill", size,
                              eng::Color::FromBytes(0x8f, 0xd1, 0x4f), "ui/slider_fill");
    parts.fill = fillObj->Get<eng::Image>();
    parts.fill->fillMethod = eng::FillMethod::Horizontal;
    parts.fill->raycastTarget = false;
    // The knob is 20 larger than the track's height, so it stands out on a 30 high track as a
    // circle of 50.
    auto* knob = MakeImage(scene, parts.object, name + "Knob", {size.y + 20, size.y + 20},
                           eng::Color::White(), "ui/slider_knob", eng::Shape::Circle);
    knob->Get<eng::Image>()->raycastTarget = false;
    parts.knob = knob;
    auto* fill = parts.fill;
    auto* slider = parts.slider;
    float width = size.x;
    // The listener copies the pointers and the width instead of referring to `parts`, which is a
    // local that ends with this function.
    parts.slider->onValueChanged.push_back([fill, knob, slider, width](float) {
        float t = slider->NormalizedValue();
        fill->fillAmount = t;
        // Local x is measured from the track's centre: at a quarter of a 400 wide track, (0.25 -
        // 0.5) * 400 puts the knob at -100.
        knob->localPosition.x = (t - 0.5f) * width;
    });
    return parts;
}

// Shows a value without calling the slider's listeners, so loading a setting does not count as the
// player changing it. The listener that moves fill and knob is skipped too, which is why both are
// updated here by the same formula.
void ShowSliderValue(const SliderParts& parts, float value) {
    parts.slider->SetValueWithoutNotify(value);
    float t = parts.slider->NormalizedValue();
    parts.fill->fillAmount = t;
    if (parts.knob) parts.knob->localPosition.x = (t - 0.5f) * parts.object->Get<eng::Image>()->size.x;
}

}  // namespace ui
