// The small motion behaviours on the real scene: their end points, loops and what hiding does.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/MotionBehaviours.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// GoogleTest builds a new fixture for each test, so each one gets its own harness and scene,
// already one frame old when the body starts.
class MotionTest : public ::testing::Test {
  protected:
    MotionTest() { h.RunFrames(1); }
    Harness h;
};

// Each stretch of 0.3 seconds ends at a turning point: 0.9, then 1.1, then 0.9 again. Hiding
// freezes the scale where it is and does not set it back to 1.
TEST_F(MotionTest, BounceShrinksThenSwingsBetweenNinetyAndHundredTenPercentUntilHidden) {
    auto* b = h.scene().Create<Bounce>("Bounce", h.scene().CanvasRoot());
    h.RunSeconds(0.3);
    EXPECT_NEAR(b->localScale.x, 0.9f, 0.02f);
    h.RunSeconds(0.3);
    EXPECT_NEAR(b->localScale.x, 1.1f, 0.02f);
    h.RunSeconds(0.3);
    EXPECT_NEAR(b->localScale.x, 0.9f, 0.02f);
    b->SetActive(false);
    float held = b->localScale.x;
    h.RunSeconds(0.5);
    EXPECT_EQ(b->localScale.x, held);
}

TEST_F(MotionTest, RotateObjTurnsThreeDegreesEveryTwentiethOfASecond) {
    auto* r = h.scene().Create<RotateObj>("Rotate");
    // Half a second holds ten steps of 0.05 seconds, and 10 * 3 gives 30 degrees in the negative
    // direction. The extra millisecond moves the end just past the tenth step.
    h.RunSeconds(0.5 + 1e-3);
    EXPECT_NEAR(r->localRotation, -30, 3.01f);  // ten steps, give or take the one in flight
    r->SetActive(false);
    float held = r->localRotation;
    h.RunSeconds(0.5);
    EXPECT_EQ(r->localRotation, held);
}

TEST_F(MotionTest, UpArrowRisesRestartsAndGoesBackWhenHidden) {
    auto* a = h.scene().Create<UpArrow>("Arrow", h.scene().CanvasRoot());
    // The position is set after creation, so the arrow must not take its resting place while it is
    // being created, or hiding would send it back to the wrong spot.
    a->localPosition = {100, 200, 0};  // placed right after it was made
    h.RunSeconds(0.5);
    EXPECT_GT(a->localPosition.y, 200);
    EXPECT_LT(a->localPosition.y, 250);
    EXPECT_LT(a->localScale.y, 1);
    a->SetActive(false);
    EXPECT_EQ(a->localPosition, eng::Vec3(100, 200, 0));
    EXPECT_EQ(a->localScale.y, 1);
    h.RunSeconds(0.5);
    EXPECT_EQ(a->localPosition.y, 200);
    a->SetActive(true);  // shown again: rises from the same place
    h.RunSeconds(0.5);
    EXPECT_GT(a->localPosition.y, 200);
    EXPECT_LT(a->localPosition.y, 250);
}

TEST_F(MotionTest, FadePingPongFadesOutInTwoSecondsAndBack) {
    auto* f = h.scene().Create<FadePingPong>("Glow");
    // The sprite is added after the behaviour exists, so it has to be found later than at
    // creation.
    auto* sprite = f->Add<eng::Sprite>();
    h.RunSeconds(2);
    EXPECT_NEAR(sprite->color.a, 0, 0.03f);
    h.RunSeconds(2);
    EXPECT_NEAR(sprite->color.a, 1, 0.03f);
}

TEST_F(MotionTest, SelfRotateTurnsBySpeedPerGameSecond) {
    auto* s = h.scene().Create<SelfRotate>("Spin");
    s->Speed = 90;
    // At double time scale half a real second is one game second, which gives 90 degrees. Turning
    // by real time would give 45, far outside the tolerance.
    h.app().ctx().clock.timeScale = 2;
    h.RunRealSeconds(0.5);
    EXPECT_NEAR(s->localRotation, 90, 4);
}

}  // namespace
}  // namespace purr
