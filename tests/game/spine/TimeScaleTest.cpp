// Routines and tweens of the scene on game time versus real time, at time scale 2.
#include <gtest/gtest.h>

#include "engine/Routine.h"
#include "engine/Scene.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// Checks that a routine and a tween on game time finish in about half the real time of their
// real-time twins while the clock runs at scale 2. Each Wait suspends on one of the two clocks and
// then sets the caller's flag by reference, so that flag must outlive the routine.
eng::Routine Wait(bool game, double seconds, bool& done) {
    if (game)
        co_await eng::WaitSeconds(seconds);
    else
        co_await eng::WaitRealSeconds(seconds);
    done = true;
}

TEST(TimeScale, GameWaitsAndTweensRunTwiceAsFastAsRealOnesAtScaleTwo) {
    Harness h;
    h.RunFrames(1);
    auto& clock = h.app().ctx().clock;
    clock.timeScale = 2;
    h.RunFrames(1);
    auto* obj = h.scene().Create<eng::Object>("Mover");
    auto* realObj = h.scene().Create<eng::Object>("RealMover");
    bool gameDone = false, realDone = false;
    obj->StartRoutine(Wait(true, 1.0, gameDone));
    obj->StartRoutine(Wait(false, 1.0, realDone));
    h.scene().tweens().MoveLocalX(obj, 10, 1.0f).Ease(eng::Ease::Linear);
    h.scene().tweens().MoveLocalX(realObj, 10, 1.0f).Ease(eng::Ease::Linear).RealTime();

    h.RunRealSeconds(0.52);  // about a second of game time
    EXPECT_TRUE(gameDone);
    EXPECT_FALSE(realDone);
    EXPECT_FLOAT_EQ(obj->localPosition.x, 10);
    // A linear tween over 10 units in one real second stands near 5.2 after 0.52 s.
    EXPECT_NEAR(realObj->localPosition.x, 5.2f, 0.3f);

    h.RunRealSeconds(0.5);
    EXPECT_TRUE(realDone);
    EXPECT_FLOAT_EQ(realObj->localPosition.x, 10);
}

}  // namespace
}  // namespace purr
