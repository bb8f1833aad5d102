// Cost of drawing a busy stage through the SDL backend: many sprites and shapes, gauges, and
// labels of which some change every frame (damage numbers), so the label cache is exercised.
// Runs on the offscreen driver unless SDL_VIDEODRIVER or a display is given (then e.g. Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// Fills one scene with sprites, gauges and labels, then measures how long the platform takes to
// redraw it. MakeBusy builds everything before the timing starts, so the timed loop only rewrites
// the texts in damage, turns the objects in movers, polls events and renders. Both vectors hold
// raw pointers into scene, so they are good only as long as this struct lives. platform is
// declared before scene and is therefore destroyed after it.
struct Busy {
    std::unique_ptr<sdl::SdlPlatform> platform;
    eng::Scene scene;
    std::vector<eng::Label*> damage;
    std::vector<eng::Object*> movers;
    eng::Input input;
    eng::AppEvents events;
};

std::unique_ptr<Busy> MakeBusy(int sprites, int labels, int changing, std::string* error) {
    // Both variables have to be set before CreateSdlPlatform, because SDL reads them when its
    // subsystems start.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto b = std::make_unique<Busy>();
    sdl::SdlOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "purr_sdl_bench";
    o.targetFps = 0;  // measure the work, not the cap
    o.vsync = false;
    b->platform = sdl::CreateSdlPlatform(o, error);
    if (!b->platform) return nullptr;
    auto& s = b->scene;
    s.SetScreenSize(b->platform->ScreenWidth(), b->platform->ScreenHeight());
    s.camera().orthographicSize = 6.3f;
    const eng::Shape shapes[] = {eng::Shape::Circle, eng::Shape::RoundedRect, eng::Shape::Rect};
    for (int i = 0; i < sprites; ++i) {
        auto* o = s.Create<eng::Object>("sprite", s.WorldRoot());
        // Rows of 40: sprite 85 sits in column 5 of row 2, at x -7.5 and y -3.2. The step of 0.5
        // is less than the size of 0.8, so neighbours in a row overlap.
        o->localPosition = {-10.0f + (i % 40) * 0.5f, -5.0f + (i / 40) * 0.9f, 0};
        o->localRotation = static_cast<float>(i * 7 % 360);
        auto* sp = o->Add<eng::Sprite>();
        sp->shape = shapes[i % 3];
        sp->size = {0.8f, 0.8f};
        sp->color = eng::Color(0.3f + (i % 7) * 0.1f, 0.5f, 0.8f, 0.9f);
        // Shapes repeat every 3 sprites and orders every 5, so neighbours differ in both and a
        // pairing returns only after 15.
        sp->sortingOrder = i % 5;
        b->movers.push_back(o);
    }
    for (int i = 0; i < 12; ++i) {
        auto* o = s.Create<eng::Object>("gauge", s.CanvasRoot());
        o->localPosition = {-800.0f + i * 140, 450, 0};
        auto* im = o->Add<eng::Image>();
        im->shape = eng::Shape::Circle;
        im->size = {110, 110};
        im->fillMethod = eng::FillMethod::Radial;
        // Runs from 1/13 to 12/13, so no gauge is empty or full.
        im->fillAmount = (i + 1) / 13.0f;
    }
    for (int i = 0; i < labels; ++i) {
        // The first `changing` labels go under the world root, with positions and font size in
        // small world units. The rest go on the canvas with much larger numbers, hence 0.4 against
        // 36 below.
        auto* o = s.Create<eng::Object>("label", i < changing ? s.WorldRoot() : s.CanvasRoot());
        o->localPosition = i < changing ? eng::Vec3{-9.0f + (i % 10) * 2, -3.0f + (i / 10) * 1.5f, 0}
                                        : eng::Vec3{-850.0f + (i % 8) * 240, 350.0f - (i / 8) * 60, 0};
        auto* l = o->Add<eng::Label>();
        l->SetText(i < changing ? "1.25A" : "Label " + std::to_string(i));
        l->SetStyle(i % 2 ? eng::TextStyle::Outline : eng::TextStyle::Plain);
        l->SetFontSize(i < changing ? 0.4f : 36);
        if (i < changing) b->damage.push_back(l);
    }
    return b;
}

// One frame: new damage numbers, sprites moved, drawn and shown.
void BM_BusyStageFrame(benchmark::State& state) {
    std::string error;
    auto b = MakeBusy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)), &error);
    if (!b) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Frame 1 gives label 0 "37.1B" and label 1 "48.1B". The last digit moves with the frame,
        // so no label keeps its text from one frame to the next.
        for (std::size_t i = 0; i < b->damage.size(); ++i)
            b->damage[i]->SetText(std::to_string((frame * 37 + static_cast<int>(i) * 11) % 1000) + "." +
                                  std::to_string(frame % 10) + "B");
        for (auto* o : b->movers) o->localRotation += 1;
        b->platform->PollEvents(b->input, b->events);
        b->platform->Render(b->scene);
    }
    state.counters["draw_calls"] = b->platform->LastDrawCalls();
}
// Arguments are sprites, labels and changing labels. The second and third rows differ only by 120
// fixed labels, the third and fourth only in 30 of them changing.
BENCHMARK(BM_BusyStageFrame)
    ->Args({200, 40, 0})
    ->Args({600, 0, 0})
    ->Args({600, 120, 0})
    ->Args({600, 120, 30})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
