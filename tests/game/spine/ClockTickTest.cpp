// The wall-clock tick: OnTimeUpdate fires once per new second, not once per frame, also when paused.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/GameClock.h"
#include "harness/Harness.h"

namespace purr {
namespace {

TEST(ClockTick, OnTimeUpdateFiresOncePerChangedSecond) {
    Harness h;
    h.RunFrames(2);
    int ticks = 0;
    int id = GameManager::OnTimeUpdate.Subscribe([&] { ++ticks; });
    h.RunFrames(30);  // the fake clock stands still
    EXPECT_EQ(ticks, 0);
    h.wallClock().AdvanceMilliseconds(400);
    h.RunFrames(10);
    EXPECT_EQ(ticks, 0);  // still the same second
    h.wallClock().AdvanceMilliseconds(700);
    h.RunFrames(10);
    EXPECT_EQ(ticks, 1);
    GameManager::isStop = true;  // paused: the tick still runs
    h.wallClock().AdvanceSeconds(1);
    h.RunFrames(1);
    EXPECT_EQ(ticks, 2);
    // A jump of a whole minute with the same second still counts as a change.
    h.wallClock().AdvanceSeconds(60);
    h.RunFrames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(h.gm().clock().now.ToEngine(), h.wallClock().Now());
    GameManager::OnTimeUpdate.Unsubscribe(id);
}

}  // namespace
}  // namespace purr
