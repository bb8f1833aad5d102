// Draws a scene of sprites, shapes, fills and labels in every script and preset through the SDL
// backend and writes it as PNG, for a person to look at. Usage: sdl_scene_check OUT.png [W H]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// Parents the object to the world root, so position and size are in world units and the camera's
// zoom decides how large it appears. The picture name defaults to empty, leaving shape and colour
// to describe the sprite.
eng::Object* Sprite(eng::Scene& s, const char* name, eng::Vec3 pos, eng::Vec2 size, eng::Shape shape,
                    eng::Color color, float rotation = 0, std::string picture = "") {
    auto* o = s.Create<eng::Object>(name, s.WorldRoot());
    o->localPosition = pos;
    o->localRotation = rotation;
    auto* sp = o->Add<eng::Sprite>();
    sp->size = size;
    sp->shape = shape;
    sp->color = color;
    sp->picture = std::move(picture);
    return o;
}

// Parents to the canvas root and returns the component instead of its object, so callers can set
// the fill and corner radius afterwards. Callers pair an anchor of 0 with positive offsets and an
// anchor of 1 with negative ones.
eng::Image* UiImage(eng::Scene& s, const char* name, eng::Vec2 anchor, eng::Vec3 pos, eng::Vec2 size,
                    eng::Shape shape, eng::Color color) {
    auto* o = s.Create<eng::Object>(name, s.CanvasRoot());
    o->uiAnchor = anchor;
    o->localPosition = pos;
    auto* im = o->Add<eng::Image>();
    im->size = size;
    im->shape = shape;
    im->color = color;
    return im;
}

// The outline colour is set whatever the style, so one call serves all three presets. The 420 by
// 60 box and left alignment are starting values that a caller may replace through the returned
// pointer.
eng::Label* UiLabel(eng::Scene& s, eng::Vec2 anchor, eng::Vec3 pos, const std::string& text,
                    const std::string& family, eng::TextStyle style, float size, eng::Color color) {
    auto* o = s.Create<eng::Object>("label", s.CanvasRoot());
    o->uiAnchor = anchor;
    o->localPosition = pos;
    auto* l = o->Add<eng::Label>();
    l->SetText(text);
    l->SetFontFamily(family);
    l->SetStyle(style);
    l->SetFontSize(size);
    l->size = {420, 60};
    l->alignment = eng::TextAlign::Left;
    l->color = color;
    l->outlineColor = eng::Color::FromBytes(60, 30, 10);
    return l;
}

}  // namespace

// Exit codes: 2 for a missing output path, 1 when the platform can't be created or the picture
// can't be saved, 0 once the PNG is written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [width height]\n", argv[0]);
        return 2;
    }
    sdl::SdlOptions o;
    // Width and height count only as a pair; with just one of them given, both keep the defaults
    // of SdlOptions.
    if (argc >= 4) {
        o.width = std::atoi(argv[2]);
        o.height = std::atoi(argv[3]);
    }
    o.dataDir = std::filesystem::temp_directory_path() / "purr_scene_check";
    std::string error;
    auto platform = sdl::CreateSdlPlatform(o, &error);
    if (!platform) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    eng::Scene s;
    // Takes the size the platform reports, not the one requested, and does so before the aspect is
    // read for the zoom below.
    s.SetScreenSize(platform->ScreenWidth(), platform->ScreenHeight());
    float aspect = s.camera().Aspect();
    // Both branches meet at aspect 2, since 5.4 * 1.05 = 5.67. Below that the size grows as the
    // screen narrows, keeping size times aspect at 11.34: 1920x1080 has aspect 1.78 and gets about
    // 6.38. Wider screens keep 5.67 and gain room at the sides.
    s.camera().orthographicSize = aspect > 2 ? 5.67f : 2 / aspect * 5.4f * 1.05f;

    // World: the plain shapes the game shows before its art, rotated and tinted.
    Sprite(s, "rect", {-9, 3.5f}, {2, 1.2f}, eng::Shape::Rect, eng::Color::FromBytes(230, 90, 80));
    Sprite(s, "rounded", {-6, 3.5f}, {2.4f, 1.2f}, eng::Shape::RoundedRect,
           eng::Color::FromBytes(90, 170, 230));
    Sprite(s, "circle", {-3, 3.5f}, {1.6f, 1.6f}, eng::Shape::Circle, eng::Color::FromBytes(250, 200, 70));
    Sprite(s, "turned", {-9, 1}, {2, 1}, eng::Shape::RoundedRect, eng::Color::FromBytes(140, 220, 120), 30);
    // Names a picture that isn't meant to exist, to show what is drawn in its place. The explicit
    // 0 rotation is there only to reach the picture parameter.
    Sprite(s, "missing picture", {-6, 1}, {1.4f, 1.4f}, eng::Shape::Circle,
           eng::Color(0.8f, 0.4f, 0.9f, 0.6f), 0, "no/such/picture");
    Sprite(s, "small", {-3.6f, 1}, {0.3f, 0.3f}, eng::Shape::Circle, eng::Color::White());
    Sprite(s, "big", {-2.4f, 1}, {1.2f, 1.2f}, eng::Shape::Circle, eng::Color::FromBytes(200, 80, 150));

    // Interface: fills as gauges and timers use them.
    auto* radial = UiImage(s, "radial", {0, 0}, {120, 160}, {160, 160}, eng::Shape::Circle,
                           eng::Color::FromBytes(255, 140, 0));
    // One radial fill stays under half and the next goes past it, on a circle and then on a
    // square, whose corners the sweep has to cut.
    radial->fillMethod = eng::FillMethod::Radial;
    radial->fillAmount = 0.3f;
    auto* radial2 = UiImage(s, "radial square", {0, 0}, {320, 160}, {160, 160}, eng::Shape::Rect,
                            eng::Color::FromBytes(0, 160, 220));
    radial2->fillMethod = eng::FillMethod::Radial;
    radial2->fillAmount = 0.7f;
    UiImage(s, "gauge back", {0, 0}, {640, 120}, {360, 50}, eng::Shape::RoundedRect,
            eng::Color(0, 0, 0, 0.5f))
        ->cornerRadius = 0.5f;
    // Matches the back in anchor, position, size and corner radius, so only the fill tells them
    // apart: 0.65 of 360 is 234 units, leaving 126 of the back in view.
    auto* gauge = UiImage(s, "gauge", {0, 0}, {640, 120}, {360, 50}, eng::Shape::RoundedRect,
                          eng::Color::FromBytes(120, 220, 90));
    gauge->cornerRadius = 0.5f;
    gauge->fillMethod = eng::FillMethod::Horizontal;
    gauge->fillAmount = 0.65f;
    auto* vert = UiImage(s, "vertical", {0, 0}, {900, 160}, {80, 160}, eng::Shape::Rect,
                         eng::Color::FromBytes(220, 60, 60));
    vert->fillMethod = eng::FillMethod::Vertical;
    vert->fillAmount = 0.4f;

    // A light panel behind the labels, so outlines and shadows show against both backgrounds.
    UiImage(s, "panel", {1, 1}, {-700, -270}, {1400, 520}, eng::Shape::RoundedRect,
            eng::Color::FromBytes(250, 215, 150))
        ->cornerRadius = 0.08f;
    // Labels: each script in its family, in the three presets.
    struct Line {
        const char* text;
        const char* family;
    };
    // The row loop below runs to a literal 6, so adding or removing an entry means changing that
    // bound too; the styles and the column bound of 3 are tied in the same way.
    const Line lines[] = {{"고양이 합체! 123", "CookieRun"}, {"ねこを召喚する", "JP"},
                          {"召唤猫咪 简体", "SC"},           {"召喚貓咪 繁體", "TC"},
                          {"Призвать кота", "CookieRun"},    {"Triệu hồi mèo ở đây", "CookieRun"}};
    const eng::TextStyle styles[] = {eng::TextStyle::Plain, eng::TextStyle::Outline, eng::TextStyle::Shadow};
    // Columns start at x = -1400, -940 and -480, and rows run from y = -60 down to -435. Steps of
    // 460 and 75 against a 420 by 60 box leave gaps of 40 and 15 units.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 6; ++row)
            UiLabel(s, {1, 1}, {-1400 + col * 460.0f, -60 - row * 75.0f}, lines[row].text, lines[row].family,
                    styles[col], 44, eng::Color::White());
    // A centred, right-aligned and wrapped label.
    auto* wrapped = UiLabel(s, {1, 0}, {-300, 200}, "A long line that wraps inside its box, 줄바꿈 포함",
                            "CookieRun", eng::TextStyle::Outline, 34, eng::Color::FromBytes(255, 230, 120));
    // Replaces the helper's single-line box with a taller one, so the mixed Latin and Hangul text
    // has room to break over several lines.
    wrapped->wrap = true;
    wrapped->size = {460, 200};
    wrapped->alignment = eng::TextAlign::Right;

    eng::Input input;
    eng::AppEvents events;
    // Each pass follows the order of a normal frame: events, scene step, drawing. The count is
    // fixed and nothing here reads input or events, so the program ends by itself without anyone
    // closing a window.
    for (int i = 0; i < 3; ++i) {
        platform->PollEvents(input, events);
        s.Step(platform->FrameDelta());
        platform->Render(s);
    }
    // Has to come after the loop, as the picture is of what Render has drawn.
    if (!platform->SaveScreenshot(argv[1])) return 1;
    std::printf("wrote %s (%dx%d), %d draw calls, %llu label images\n", argv[1], platform->ScreenWidth(),
                platform->ScreenHeight(), platform->LastDrawCalls(),
                static_cast<unsigned long long>(platform->TextRasterCount()));
    return 0;
}
