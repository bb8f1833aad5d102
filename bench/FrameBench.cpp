// One headless frame of the InGame scene: the whole frame step (input, updates, routines, tweens,
// triggers, the draw list) as the tests and the autoplay bot run it.
#include <benchmark/benchmark.h>

#include "harness/Harness.h"

namespace {

// A fresh first-run scene, warmed up past its first stage start.
void BM_InGameFrame(benchmark::State& state) {
    purr::Harness h;
    h.RunSeconds(5);
    for (auto _ : state) {
        h.RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InGameFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the quit question open (a panel, its mask and the pause).
void BM_InGameFrameWithPanel(benchmark::State& state) {
    purr::Harness h;
    h.RunSeconds(1);
    h.Back();
    h.RunSeconds(0.5);
    for (auto _ : state) {
        h.RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InGameFrameWithPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
