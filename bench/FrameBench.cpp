// One headless frame of the InGame scene: the whole frame step (input, updates, routines, tweens,
// triggers) as the tests and the autoplay bot run it; and the same with the draw list that the window
// backend builds every frame.
#include <benchmark/benchmark.h>

#include "harness/Harness.h"

namespace {

// A fresh first-run scene, warmed up past its first stage start.
void BM_InGameFrame(benchmark::State& state) {
    purr::Harness h({.keepRecords = false});
    h.RunSeconds(5);
    for (auto _ : state) {
        h.RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InGameFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the quit question open (a panel, its mask and the pause).
void BM_InGameFrameWithPanel(benchmark::State& state) {
    purr::Harness h({.keepRecords = false});
    h.RunSeconds(1);
    h.Back();
    h.RunSeconds(0.5);
    for (auto _ : state) {
        h.RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InGameFrameWithPanel)->Unit(benchmark::kMicrosecond);

// The frame plus the flat draw list every backend draws from.
void BM_InGameFrameWithDrawList(benchmark::State& state) {
    purr::Harness h({.keepRecords = false});
    h.platform().SetKeepDrawList(true);
    h.RunSeconds(5);
    for (auto _ : state) {
        h.RunFrames(1);
    }
    state.counters["drawItems"] = static_cast<double>(h.platform().LastDrawList().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InGameFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
