// Headless autoplay of 500 stages (waves cleared or failed) from a first run: game seconds simulated
// per wall-clock second, and the process's peak memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "../tools/autoplay/AutoPlayer.h"

namespace {

// Peak resident memory of the process in MiB (VmHWM), 0 when unknown.
double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

void BM_AutoplayFiveHundredStages(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    double gameSeconds = 0, wallSeconds = 0;
    int stage = 0, waves = 0;
    for (auto _ : state) {
        purr::Harness harness({.keepRecords = false});
        harness.RunFrames(1);
        harness.app().ctx().clock.fastForward = speed;  // more steps per frame, the same steps
        autoplay::AutoPlayer player(harness);
        const auto start = std::chrono::steady_clock::now();
        player.PlayWhile([](const autoplay::Stats& s) { return s.Waves() < 500; });
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += player.stats.gameSeconds;
        stage = harness.record().stage;
        waves = player.stats.Waves();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_hours"] = gameSeconds / 3600.0 / static_cast<double>(state.iterations());
    state.counters["stage_reached"] = stage;
    state.counters["waves"] = waves;
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

}  // namespace

// Fast-forwarded 1, 2, 4 and 8 times: the same game (the stage reached must match), fewer frames.
BENCHMARK(BM_AutoplayFiveHundredStages)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
