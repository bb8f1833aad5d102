// The SDL platform on the offscreen video driver: what reaches the pixels (shapes, fills, atlas
// pictures, label presets), the label cache, screenshots, data folder, languages and links.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/X11Window.h"
#include "EnvVar.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;

fs::path TempDir(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("purr_sdl_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Rgb {
    int r, g, b;
};

class Picture {
  public:
    explicit Picture(const fs::path& png) {
        if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    Rgb At(int x, int y) const {
        Uint32 p = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

  private:
    SDL_Surface* s_ = nullptr;
};

bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

const Rgb kBackground{30, 33, 41};

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Open();
    }
    void TearDown() override {
        platform.reset();
        fs::remove_all(dir);
    }
    void Open(std::vector<fs::path> roots = {}, int width = 1280, int height = 720, float minAspect = 0) {
        platform.reset();
        SdlOptions o;
        o.dataDir = dir / "data";
        o.assetRoots = std::move(roots);
        o.width = width;
        o.height = height;
        o.minAspect = minAspect;
        o.targetFps = 0;  // no waiting between frames in checks
        std::string error;
        platform = CreateSdlPlatform(o, &error);
        ASSERT_TRUE(platform) << error;
        scene = std::make_unique<eng::Scene>();
        scene->SetScreenSize(platform->ScreenWidth(), platform->ScreenHeight());
        scene->camera().orthographicSize = 5;  // 72 pixels per world unit on 1280 × 720
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform->PollEvents(input, events);
            scene->Step(1.0 / 60);
            platform->Render(*scene);
        }
    }
    // Resizes the platform's window (the first of this SDL start) and lets the platform see it.
    void ResizeWindow(int w, int h) {
        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, w, h);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&resized);
        platform->PollEvents(input, events);
    }
    Picture Shot() {
        auto file = dir / "shot.png";
        EXPECT_TRUE(platform->SaveScreenshot(file));
        return Picture(file);
    }
    eng::Object* WorldShape(eng::Vec3 pos, eng::Vec2 size, eng::Shape shape, eng::Color c) {
        auto* o = scene->Create<eng::Object>("shape", scene->WorldRoot());
        o->localPosition = pos;
        auto* sp = o->Add<eng::Sprite>();
        sp->size = size;
        sp->shape = shape;
        sp->color = c;
        return o;
    }
    eng::Image* UiShape(eng::Vec3 pos, eng::Vec2 size, eng::Shape shape, eng::Color c) {
        auto* o = scene->Create<eng::Object>("ui", scene->CanvasRoot());
        o->localPosition = pos;
        auto* im = o->Add<eng::Image>();
        im->size = size;
        im->shape = shape;
        im->color = c;
        return im;
    }
    eng::Label* UiLabel(eng::Vec3 pos, const std::string& text, eng::TextStyle style) {
        auto* o = scene->Create<eng::Object>("label", scene->CanvasRoot());
        o->localPosition = pos;
        auto* l = o->Add<eng::Label>();
        l->SetText(text);
        l->SetFontFamily("CookieRun");
        l->SetStyle(style);
        l->SetFontSize(60);
        l->size = {400, 100};
        return l;
    }

    fs::path dir;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<eng::Scene> scene;
    eng::Input input;
    eng::AppEvents events;
};

TEST_F(PlatformTest, OpensALandscapeWindowWithItsDataFolder) {
    EXPECT_EQ(platform->ScreenWidth(), 1280);
    EXPECT_EQ(platform->ScreenHeight(), 720);
    EXPECT_TRUE(fs::is_directory(platform->DataDir()));
    EXPECT_EQ(platform->DataDir(), dir / "data");
    eng::SafeArea safe = platform->GetSafeArea();
    EXPECT_EQ(safe.left + safe.right + safe.top + safe.bottom, 0);
}

TEST_F(PlatformTest, ShapesAndFillsReachThePixelsWhereTheyBelong) {
    // A red square of 2 world units at the centre: 144 pixels wide at 72 pixels per unit.
    WorldShape({0, 0}, {2, 2}, eng::Shape::Rect, eng::Color(1, 0, 0));
    // A disc to the left: its bounding box corners stay background.
    WorldShape({-5, 0}, {2, 2}, eng::Shape::Circle, eng::Color(0, 1, 0));
    // An interface disc of 200 canvas units (200 pixels at 720 high... 1080 canvas units = 720 px),
    // a quarter filled clockwise from the top: only its top-right quarter shows.
    auto* pie = UiShape({400, 0}, {300, 300}, eng::Shape::Circle, eng::Color(0, 0, 1));
    pie->fillMethod = eng::FillMethod::Radial;
    pie->fillAmount = 0.25f;
    // A horizontal bar filled 30 % from the left, above the centre.
    auto* bar = UiShape({0, 300}, {600, 60}, eng::Shape::Rect, eng::Color(1, 1, 0));
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillAmount = 0.3f;
    // A scroll view's viewport (200 × 100 at canvas -600, 300, itself invisible) shows only the
    // part of its 400 × 400 content that lies inside it.
    auto* view = UiShape({-600, 300}, {200, 100}, eng::Shape::Rect, eng::Color(1, 1, 1, 0));
    auto* scroll = view->owner->Add<eng::ScrollView>();
    auto* content = scene->Create<eng::Object>("content", view->owner);
    scroll->content = content;
    auto* inner = content->Add<eng::Image>();
    inner->size = {400, 400};
    inner->shape = eng::Shape::Rect;
    inner->color = eng::Color(1, 0, 1);
    Frames(2);
    Picture p = Shot();
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.w(), 1280);

    struct Probe {
        int x, y;
        Rgb expect;
        const char* what;
    };
    // Canvas 1080 high on 720 pixels: 1 canvas unit = 2/3 pixel; the pie's centre is at
    // x = 640 + 400 × 2/3 ≈ 907, its radius 100 pixels; the bar spans x 440..840, y 160..180.
    const Probe probes[] = {
        {640, 360, {255, 0, 0}, "square centre"},
        {640 + 60, 360 - 60, {255, 0, 0}, "inside the square's corner"},
        {640 + 80, 360, kBackground, "right of the square"},
        {280, 360, {0, 255, 0}, "disc centre"},
        {280 - 66, 360 - 66, kBackground, "disc's bounding box corner"},
        {907 + 40, 360 - 40, {0, 0, 255}, "pie: top-right quarter"},
        {907 - 40, 360 - 40, kBackground, "pie: top-left quarter"},
        {907 + 40, 360 + 40, kBackground, "pie: bottom-right quarter"},
        {907 + 80, 360 - 80, kBackground, "pie: outside the disc"},
        {460, 170, {255, 255, 0}, "bar: filled start"},
        {550, 170, {255, 255, 0}, "bar: filled end"},
        {580, 170, kBackground, "bar: beyond 30 %"},
        {240, 160, {255, 0, 255}, "scroll content inside its viewport"},
        {240, 230, kBackground, "scroll content below the viewport"},
        {140, 160, kBackground, "scroll content left of the viewport"},
    };
    for (const auto& pr : probes) {
        Rgb got = p.At(pr.x, pr.y);
        EXPECT_TRUE(Near(got, pr.expect))
            << pr.what << " at " << pr.x << "," << pr.y << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

TEST_F(PlatformTest, DiscsOfEverySizeAreRoundAndSolid) {
    // One disc per size the shape pictures hold (16 ... 256 px share a page, 512 and 1024 are made
    // when first drawn), each alone in its frame: its centre and a point just inside its rim are
    // its colour, its bounding box's corner the background. A disc drawn from the wrong square (a
    // neighbour, the gap, a texture not yet made) fails one of them.
    const int diameters[] = {12, 24, 48, 100, 200, 400, 700};
    for (int d : diameters) {
        SCOPED_TRACE("diameter " + std::to_string(d) + " px");
        Open();
        // 1080 canvas units are 720 pixels.
        UiShape({0, 0}, {d * 1.5f, d * 1.5f}, eng::Shape::Circle, eng::Color(0, 1, 0));
        Frames(2);
        Picture p = Shot();
        ASSERT_TRUE(p.ok());
        const float r = d / 2.0f;
        const int in = static_cast<int>(r * 0.6f), corner = static_cast<int>(r * 0.85f);
        EXPECT_TRUE(Near(p.At(640, 360), {0, 255, 0}));
        EXPECT_TRUE(Near(p.At(640 + in, 360 - in), {0, 255, 0}));  // 0.85 r from the centre
        EXPECT_TRUE(Near(p.At(640 - corner, 360 + corner), kBackground));  // 1.2 r from the centre
    }
    // A rounded rectangle whose corners need the largest disc: corners cut, edges straight.
    Open();
    auto* box = UiShape({0, 0}, {1500, 1050}, eng::Shape::RoundedRect, eng::Color(0, 0, 1));
    box->cornerRadius = 0.5f;  // radius 350 px
    Frames(2);
    Picture p = Shot();
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(Near(p.At(640, 360 - 345), {0, 0, 255}));              // top edge's middle
    EXPECT_TRUE(Near(p.At(640 - 495, 360), {0, 0, 255}));              // left edge's middle
    EXPECT_TRUE(Near(p.At(640 - 490, 360 - 340), kBackground));       // cut corner
    EXPECT_TRUE(Near(p.At(640 - 500 + 120, 360 - 350 + 120), {0, 0, 255}));  // inside the corner's arc
}

TEST_F(PlatformTest, AtlasPicturesAreDrawnFromTheirRegionAndFlip) {
    // An atlas page: left half red, right half blue; "pair" is the whole strip, "blue" its right half.
    fs::path root = dir / "assets";
    fs::create_directories(root / "atlas");
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 8, 8}, right{8, 0, 8, 8};
    SDL_FillRect(page, &left, 0xFFFF0000u);
    SDL_FillRect(page, &right, 0xFF0000FFu);
    ASSERT_EQ(IMG_SavePNG(page, (root / "atlas" / "page0.png").string().c_str()), 0);
    SDL_FreeSurface(page);
    {
        std::FILE* f = std::fopen((root / "atlas" / "atlas.json").string().c_str(), "w");
        std::fputs(R"({"pages": [{"file": "page0.png", "w": 16, "h": 8}], "sprites": {
        "pair": {"page": 0, "x": 0, "y": 0, "w": 16, "h": 8},
        "blue": {"page": 0, "x": 8, "y": 0, "w": 8, "h": 8}}})",
                   f);
        std::fclose(f);
    }
    Open({root});
    auto add = [&](eng::Vec3 pos, const char* picture, bool flip) {
        auto* o = WorldShape(pos, {4, 2}, eng::Shape::Picture, eng::Color::White());
        auto* sp = o->Get<eng::Sprite>();
        sp->picture = picture;
        sp->flipX = flip;
    };
    add({-4, 2}, "pair", false);
    add({4, 2}, "pair", true);
    add({0, -2}, "blue", false);
    Frames(1);
    Picture p = Shot();
    ASSERT_TRUE(p.ok());
    // Each sprite is 288 × 144 pixels; probe a quarter of its width in from each side.
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_TRUE(Near(p.At(352 - 72, 216), red));
    EXPECT_TRUE(Near(p.At(352 + 72, 216), blue));
    EXPECT_TRUE(Near(p.At(928 - 72, 216), blue)) << "flipped: blue on the left";
    EXPECT_TRUE(Near(p.At(928 + 72, 216), red));
    EXPECT_TRUE(Near(p.At(640 - 100, 504), blue)) << "a region stretched over the whole sprite";
    EXPECT_TRUE(Near(p.At(640 + 100, 504), blue));
}

// How many pixels of a region are close to a colour.
int CountNear(const Picture& p, int x0, int y0, int x1, int y1, Rgb c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(p.At(x, y), c, 40)) ++n;
    return n;
}

TEST_F(PlatformTest, LabelPresetsDrawTheirOutlineAndShadowInTheOutlineColour) {
    const eng::TextStyle styles[] = {eng::TextStyle::Plain, eng::TextStyle::Outline, eng::TextStyle::Shadow};
    const float ys[] = {300, 0, -300};
    for (int i = 0; i < 3; ++i) {
        auto* l = UiLabel({0, ys[i]}, "고양이 WWW", styles[i]);
        l->color = eng::Color(0, 1, 0);
        l->outlineColor = eng::Color(0, 0, 1);
    }
    Frames(1);
    Picture p = Shot();
    ASSERT_TRUE(p.ok());
    const Rgb green{0, 255, 0}, blue{0, 0, 255};
    // Label rows on screen: canvas y 300, 0, -300 → pixel rows 160, 360, 560 (±40).
    const int rows[] = {160, 360, 560};
    int fill[3], under[3];
    for (int i = 0; i < 3; ++i) {
        fill[i] = CountNear(p, 440, rows[i] - 40, 840, rows[i] + 40, green);
        under[i] = CountNear(p, 440, rows[i] - 40, 840, rows[i] + 40, blue);
    }
    EXPECT_GT(fill[0], 200);
    EXPECT_EQ(under[0], 0) << "plain text has no outline";
    EXPECT_GT(fill[1], 100);
    EXPECT_GT(under[1], 200) << "outline pass";
    EXPECT_GT(fill[2], 200);
    EXPECT_GT(under[2], 50) << "shadow copy";
}

TEST_F(PlatformTest, ALabelIsRasterisedOnlyWhenItsTextOrStyleChanges) {
    auto* a = UiLabel({0, 200}, "Stage 1", eng::TextStyle::Outline);
    auto* b = UiLabel({0, 0}, "12.5A", eng::TextStyle::Plain);
    Frames(5);
    const auto base = platform->TextRasterCount();
    EXPECT_EQ(base, 2u);

    // Colour, fades and scale tweens act on the drawn texture, not the glyphs.
    a->color = eng::Color(1, 0, 0, 0.5f);
    b->owner->localScale = {1.4f, 1.4f, 1};
    b->owner->localPosition = {50, 10, 0};
    Frames(5);
    EXPECT_EQ(platform->TextRasterCount(), base);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { b->SetText("12.6A"); }},
        {"style", [&] { a->SetStyle(eng::TextStyle::Shadow); }},
        {"size", [&] { a->SetFontSize(30); }},
        {"family", [&] { b->SetFontFamily("JP"); }},
        {"wrap width",
         [&] {
             b->wrap = true;
             b->size.x = 120;
         }},
    };
    auto expected = base;
    for (const auto& c : changes) {
        c.apply();
        Frames(3);
        ++expected;
        EXPECT_EQ(platform->TextRasterCount(), expected) << c.what;
    }
    // Setting the same text again is no change.
    b->SetText("12.6A");
    Frames(2);
    EXPECT_EQ(platform->TextRasterCount(), expected);
}

TEST_F(PlatformTest, ShapesAndLabelsShareTexturesAndBatch) {
    // A board of shapes of every kind and size, then a panel of labels in every preset: the
    // shapes share the shape page and the labels the text atlas, so each group is one draw call.
    const eng::Shape shapes[] = {eng::Shape::Rect, eng::Shape::RoundedRect, eng::Shape::Circle};
    for (int i = 0; i < 60; ++i) {
        float size = 0.2f + (i % 6) * 0.5f;
        WorldShape({-8.0f + (i % 12) * 1.4f, -3.0f + (i / 12) * 1.4f}, {size, size}, shapes[i % 3],
                   eng::Color(0.2f, 0.6f, 0.9f));
    }
    const eng::TextStyle styles[] = {eng::TextStyle::Plain, eng::TextStyle::Outline, eng::TextStyle::Shadow};
    for (int i = 0; i < 30; ++i)
        UiLabel({-600.0f + (i % 5) * 300, 400.0f - (i / 5) * 120}, "Label " + std::to_string(i),
                styles[i % 3]);
    // The frame in which the text page grows to hold them all draws the labels placed before the
    // growth from the texture it outgrew; from the next frame on they share one.
    Frames(2);
    EXPECT_EQ(platform->LastDrawCalls(), 2);
}

// The width of the pixels close to a colour along one row.
int ExtentNear(const Picture& p, int y, Rgb c) {
    int lo = p.w(), hi = -1;
    for (int x = 0; x < p.w(); ++x)
        if (Near(p.At(x, y), c, 60)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    return hi < lo ? 0 : hi - lo + 1;
}

TEST_F(PlatformTest, AHugeLabelKeepsItsSize) {
    // 450 canvas units are 300 pixels; 900 would be 600, beyond the largest rasterised size.
    auto* l = UiLabel({0, 0}, "HH", eng::TextStyle::Plain);
    l->color = eng::Color(0, 1, 0);
    l->size = {1800, 1000};
    l->SetFontSize(450);
    Frames(1);
    const int normal = ExtentNear(Shot(), 360, {0, 255, 0});
    l->SetFontSize(900);
    Frames(1);
    const int huge = ExtentNear(Shot(), 360, {0, 255, 0});
    ASSERT_GT(normal, 100);
    EXPECT_NEAR(huge, 2 * normal, normal * 0.06);
}

TEST_F(PlatformTest, ImagesOfLabelsThatAreGoneAreFreed) {
    for (int i = 0; i < 4; ++i) UiLabel({0, i * 100.0f}, "label " + std::to_string(i), eng::TextStyle::Plain);
    auto* keep = UiLabel({0, -200}, "kept", eng::TextStyle::Plain);
    Frames(1);
    const auto before = platform->TextRasterCount();
    for (auto* o : scene->AllObjects())
        if (o->Get<eng::Label>() && o->Get<eng::Label>() != keep) scene->Destroy(o);
    Frames(static_cast<int>(TextRenderer::kKeepFrames) + 2);
    // A hidden label that comes back within the keep time is not rasterised again.
    keep->owner->SetActive(false);
    Frames(30);
    keep->owner->SetActive(true);
    Frames(1);
    EXPECT_EQ(platform->TextRasterCount(), before);
    // Only the kept label's image remains: a new label with a freed text is rasterised anew.
    UiLabel({0, 0}, "label 0", eng::TextStyle::Plain);
    Frames(1);
    EXPECT_EQ(platform->TextRasterCount(), before + 1);
}

TEST_F(PlatformTest, TextThatChangesEveryFrameKeepsFewImagesAlive) {
    // A damage number changes with every hit; its old images must not pile up for long.
    auto* damage = UiLabel({0, 0}, "0", eng::TextStyle::Outline);
    UiLabel({0, 200}, "Stage 7", eng::TextStyle::Plain);
    const int frames = 3 * static_cast<int>(TextRenderer::kOrphanFrames);
    for (int i = 1; i <= frames; ++i) {
        damage->SetText(std::to_string(i * 13) + "B");
        Frames(1);
    }
    // Every new number once, and the stage label once ("0" was replaced before any frame drew it).
    EXPECT_EQ(platform->TextRasterCount(), static_cast<std::uint64_t>(frames) + 1);
    EXPECT_LE(platform->TextImageCount(), TextRenderer::kOrphanFrames + 3);
}

TEST_F(PlatformTest, WindowEventsReachTheGame) {
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    push(down);
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    push(esc);
    platform->PollEvents(input, events);
    input.BeginFrame();
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, eng::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (eng::Vec2{100, 200}));
    EXPECT_TRUE(input.backKeyDown);
    EXPECT_FALSE(events.quitRequested);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    push(f11);
    platform->PollEvents(input, events);
    EXPECT_TRUE(platform->IsFullscreen());
    push(f11);
    platform->PollEvents(input, events);
    EXPECT_FALSE(platform->IsFullscreen());

    // A resized window reports its new size to the game (the canvas and camera follow it).
    ResizeWindow(1600, 720);
    EXPECT_EQ(platform->ScreenWidth(), 1600);
    EXPECT_EQ(platform->ScreenHeight(), 720);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    platform->PollEvents(input, events);
    EXPECT_TRUE(events.quitRequested);
}

TEST_F(PlatformTest, ANarrowWindowShowsTheGameLetterboxedAndMeasuresTouchesFromTheBand) {
    Open({}, 600, 800, 4.0f / 3.0f);
    // The game sees a 4:3 band of the full width, centred: 450 high, 175 pixels of bar above it.
    EXPECT_EQ(platform->ScreenWidth(), 600);
    EXPECT_EQ(platform->ScreenHeight(), 450);
    scene->SetScreenSize(platform->ScreenWidth(), platform->ScreenHeight());
    UiShape({0, 0, 0}, {8000, 8000}, eng::Shape::Rect, eng::Color(1, 0, 0, 1));
    // A piece at the band's top edge is drawn at the band's top, not at the window's.
    auto* top = UiShape({0, 0, 0}, {200, 100}, eng::Shape::Rect, eng::Color(0, 0, 1, 1));
    top->owner->uiAnchor = {0.5f, 1};
    Frames(1);
    Picture shot = Shot();
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.w(), 600);
    EXPECT_EQ(shot.h(), 800);
    EXPECT_TRUE(Near(shot.At(300, 20), {0, 0, 0})) << "bar above";
    EXPECT_TRUE(Near(shot.At(300, 780), {0, 0, 0})) << "bar below";
    EXPECT_TRUE(Near(shot.At(20, 400), {255, 0, 0})) << "the band";
    EXPECT_TRUE(Near(shot.At(300, 180), {0, 0, 255})) << "the band's top edge";
    EXPECT_TRUE(Near(shot.At(20, 170), {0, 0, 0}));

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 200;
    SDL_PushEvent(&down);
    platform->PollEvents(input, events);
    input.BeginFrame();
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (eng::Vec2{10, 25}));

    // Widened past 4:3, the whole window is the game again.
    ResizeWindow(1000, 600);
    EXPECT_EQ(platform->ScreenWidth(), 1000);
    EXPECT_EQ(platform->ScreenHeight(), 600);
}

// On X11 SDL takes a fullscreen request as done even when no window manager acts on it; the game
// then drew at the display's size into the unchanged window while clicks came in window pixels, so
// a click on a drawn button missed it. Whatever answers the request, the size the game draws at is the
// window's true size: after fullscreen, after a resize while fullscreen, and after coming back.
// (Run under xvfb-run with SDL_VIDEODRIVER=x11, with and without a window manager: see CMakeLists.)
TEST_F(PlatformTest, AfterFullscreenAndBackTheGameDrawsAtTheWindowsTrueSize) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "needs an X server (SDL_VIDEODRIVER=x11)";
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            platform->PollEvents(input, events);
            platform->Render(*scene);
            SDL_Delay(10);
        }
    };
    auto expectTrueSize = [&](const char* when) {
        int w = 0, h = 0;
        ASSERT_TRUE(X11WindowSize(window, w, h)) << when;
        EXPECT_EQ(platform->ScreenWidth(), w) << when;
        EXPECT_EQ(platform->ScreenHeight(), h) << when;
    };
    auto pressF11 = [&] {
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&f11);
    };
    settle();
    expectTrueSize("at start");
    pressF11();
    settle();
    EXPECT_TRUE(platform->IsFullscreen());
    expectTrueSize("fullscreen");
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(platform->ScreenWidth(), display.w);
    EXPECT_EQ(platform->ScreenHeight(), display.h);

    SDL_SetWindowSize(window, 1000, 700);
    settle();
    expectTrueSize("resized while fullscreen");

    pressF11();
    settle();
    EXPECT_FALSE(platform->IsFullscreen());
    expectTrueSize("back in a window");
    EXPECT_LT(platform->ScreenWidth(), display.w);
}

TEST_F(PlatformTest, AScreenshotNeedsADrawnFrame) {
    EXPECT_FALSE(platform->SaveScreenshot(dir / "none.png"));
    EXPECT_FALSE(fs::exists(dir / "none.png"));
    Frames(1);
    EXPECT_FALSE(platform->SaveScreenshot(dir / "no" / "such" / "folder.png"));
    EXPECT_TRUE(platform->SaveScreenshot(dir / "one.png"));
    // Once the frame has been shown (the next poll), the back buffer no longer holds it.
    platform->PollEvents(input, events);
    EXPECT_FALSE(platform->SaveScreenshot(dir / "late.png"));
}

TEST_F(PlatformTest, SystemLanguagesOrEnglish) {
    struct Case {
        const char* lang;
        const char* language;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {"C.UTF-8", nullptr, {"en"}},
        {"ko_KR.UTF-8", "ko:en", {"ko_KR", "ko", "en"}},
        {"pt_BR.UTF-8", nullptr, {"pt_BR"}},
    };
    for (const auto& c : cases) {
        EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
        EnvVar lang("LANG", c.lang), language("LANGUAGE", c.language);
        EXPECT_EQ(platform->PreferredLocales(), c.expect) << c.lang;
    }
}

TEST_F(PlatformTest, OnlyPlainWebLinksAreHandedToTheSystem) {
    for (const char* url : {"file:///etc/passwd", "-h", "javascript:alert(1)", "https://a b.example/", ""})
        EXPECT_FALSE(platform->OpenURL(url)) << url;
}

// What a call writes to stderr (libraries print there on their own).
std::string StderrOf(const std::function<void()>& call) {
    std::fflush(stderr);
    const fs::path file = fs::temp_directory_path() / ("purr_sdl_stderr_" + std::to_string(::getpid()));
    int saved = ::dup(2);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
    call();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);
    return text;
}

TEST(PlatformStart, WithoutADisplayItSaysSoInOneLine) {
    struct Case {
        const char* display;
        const char* what;
    };
    const Case cases[] = {{nullptr, "no DISPLAY"}, {":987", "a DISPLAY with no server"}};
    for (const auto& c : cases) {
        EnvVar driver("SDL_VIDEODRIVER", nullptr), display("DISPLAY", c.display),
            wayland("WAYLAND_DISPLAY", nullptr), runtime("XDG_RUNTIME_DIR", nullptr);
        SdlOptions o;
        o.dataDir = TempDir("nodisplay");
        std::string error;
        std::unique_ptr<SdlPlatform> p;
        const std::string printed = StderrOf([&] { p = CreateSdlPlatform(o, &error); });
        EXPECT_EQ(p, nullptr) << c.what;
        EXPECT_NE(error.find("No display"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("xvfb-run"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("--headless"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
        // The message is the only line: nothing else was printed on the way.
        EXPECT_EQ(printed, "") << c.what;
        fs::remove_all(o.dataDir);
    }
}

TEST(PlatformStart, ADataFolderThatCannotBeMadeIsReported) {
    fs::path dir = TempDir("baddata");
    {
        std::FILE* f = std::fopen((dir / "file").string().c_str(), "w");
        std::fclose(f);
    }
    SdlOptions o;
    o.dataDir = dir / "file" / "data";
    std::string error;
    EXPECT_EQ(CreateSdlPlatform(o, &error), nullptr);
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sdl
