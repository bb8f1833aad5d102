// Start-up pieces of the SDL backend: the shape page made with the renderer, and the decoding a
// sound effect's first play adds when the frames have not decoded it yet (the largest effect of
// the build's sounds). Offscreen video and dummy sound unless the caller chose drivers.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/ShapeTextures.h"

namespace {

namespace fs = std::filesystem;

void ChooseDrivers() {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void BM_ShapePage(benchmark::State& state) {
    ChooseDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
    } else {
        for (auto _ : state) {
            sdl::ShapeTextures shapes(renderer);
            benchmark::DoNotOptimize(shapes.Ok());
        }
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_ShapePage)->Unit(benchmark::kMillisecond);

// The largest effect the frames decode ahead, among the build's sounds next to this program.
fs::path LargestEffect() {
    std::error_code ec;
    auto dir = fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets" / "sound";
    fs::path best;
    std::uintmax_t bestSize = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".wav") continue;
        auto size = e.file_size(ec);
        if (!ec && size <= sdl::SdlAudio::kPreloadBytes && size > bestSize) {
            best = e.path();
            bestSize = size;
        }
    }
    return best;
}

void BM_FirstPlayDecode(benchmark::State& state) {
    ChooseDrivers();
    const fs::path file = LargestEffect();
    if (file.empty()) {
        state.SkipWithError("no sounds next to the program (build the assets)");
        return;
    }
    sdl::SdlAudio audio({}, nullptr);  // opens the sound device the decoding converts for
    if (!audio.DeviceOpen()) {
        state.SkipWithError("no sound device");
        return;
    }
    for (auto _ : state) {
        Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
        benchmark::DoNotOptimize(c);
        if (c) Mix_FreeChunk(c);
    }
    state.SetLabel(file.filename().string() + ", " + std::to_string(fs::file_size(file) / 1024) + " KiB");
}
BENCHMARK(BM_FirstPlayDecode)->Unit(benchmark::kMillisecond);

}  // namespace
