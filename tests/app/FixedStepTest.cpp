// A fixed-step run moves its wall clock with its frames: what counts down in wall-clock seconds shows
// the same figures on a slow machine as on a fast one, and long runs do not drift.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/FixedStepPlatform.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

TEST(FixedStep, TheWallClockMovesOneStepPerFrameWithoutDrift) {
    const eng::DateTime start{2026, 12, 31, 23, 59, 58, 0};
    SteppedWallClock clock(start);
    auto dir = std::filesystem::temp_directory_path() / "purr-fixedstep-test";
    eng::HeadlessPlatform inner(dir);
    FixedStepPlatform platform(inner, &clock);

    EXPECT_EQ(clock.Now(), start);  // nothing moves before the first frame
    for (int i = 0; i < 60 * 60; ++i) EXPECT_DOUBLE_EQ(platform.FrameDelta(), 1.0 / 60.0);
    // A minute of frames is a minute of wall clock to the millisecond, across the new year.
    EXPECT_EQ(clock.Now(), (eng::DateTime{2027, 1, 1, 0, 0, 58, 0}));
    platform.FrameDelta();
    EXPECT_EQ(clock.Now().millisecond, 17);  // 16.67 ms rounded, from the kept sum
    std::filesystem::remove_all(dir);
}

TEST(FixedStep, WithoutAClockOnlyTheFrameIsFixed) {
    auto dir = std::filesystem::temp_directory_path() / "purr-fixedstep-test2";
    eng::HeadlessPlatform inner(dir);
    FixedStepPlatform platform(inner);
    EXPECT_DOUBLE_EQ(platform.FrameDelta(), 1.0 / 60.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
