// Tweens: game versus real time, eases, loops, relative and delayed starts, kills, sequences.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"

using namespace eng;
using engtest::Frames;

TEST(Tweens, GameTimeTweensRunTwiceAsFastAtTimeScaleTwoRealTimeOnesDoNot) {
  Scene s;
  s.clock().timeScale = 2;
  float game = 0, real = 0;
  int gameDoneAt = 0, realDoneAt = 0;
  s.tweens().Value(0, 1, 1.0f, [&](float v) { game = v; }).Ease(Ease::Linear).OnComplete([&] {
    gameDoneAt = static_cast<int>(s.clock().frameCount);
  });
  s.tweens().Value(0, 1, 1.0f, [&](float v) { real = v; }).Ease(Ease::Linear).RealTime().OnComplete([&] {
    realDoneAt = static_cast<int>(s.clock().frameCount);
  });
  // Made before the first frame, at time 0: a quarter real second later the game tween is halfway.
  Frames(s, 15);
  EXPECT_NEAR(game, 0.5f, 1e-4);
  EXPECT_NEAR(real, 0.25f, 1e-4);
  Frames(s, 60);
  EXPECT_EQ(gameDoneAt, 60);  // steps: two per frame at double speed
  EXPECT_EQ(realDoneAt, 120);
  EXPECT_EQ(s.tweens().Count(), 0);
}

TEST(Tweens, DelayedCallsOnGameAndRealTime) {
  Scene s;
  Frames(s, 1);
  s.clock().timeScale = 2;
  uint64_t gameAt = 0, realAt = 0;
  s.tweens().DelayedCall(0.5f, [&] { gameAt = s.clock().frameCount; });
  s.tweens().DelayedCall(0.05f, [&] { realAt = s.clock().frameCount; }, true);
  Frames(s, 40);
  // Made during step 1; steps are 1/60 game s, two per frame at double speed: 0.5 game s = 30 steps,
  // 0.05 real s = 6 steps of 1/120 real s.
  EXPECT_EQ(gameAt, 1u + 30u);
  EXPECT_EQ(realAt, 1u + 6u);
  auto killed = s.tweens().DelayedCall(0.1f, [&] { gameAt = 999; });
  killed.Kill();
  Frames(s, 20);
  EXPECT_NE(gameAt, 999u);
  EXPECT_FALSE(killed.IsActive());
}

TEST(Tweens, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it covers the values from Linear to OutElastic; an ease added
  // after OutElastic needs a new upper bound here.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5);
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5);
  }
  // Shapes that matter to the eye: OutBack overshoots, OutQuad is ahead of linear, InQuad behind.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_GT(EaseValue(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-5);
}

TEST(Tweens, LoopKindsTable) {
  // Yoyo turns back on each second loop, so 2 loops end at 0 and 3 at 1. Incremental starts a loop
  // where the last one ended: 1 + 0.5 after 1.5 durations, 2 at the end.
  struct Case {
    LoopType type;
    int loops;
    float at15;    // value after 1.5 durations
    float atEnd;   // after all loops
  };
  const Case cases[] = {
      {LoopType::Restart, 2, 0.5f, 1.0f},
      {LoopType::Yoyo, 2, 0.5f, 0.0f},
      {LoopType::Incremental, 2, 1.5f, 2.0f},
      {LoopType::Yoyo, 3, 0.5f, 1.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    Scene s;
    auto* o = s.Create<Object>("o");
    int completes = 0;
    s.tweens().MoveLocalX(o, 1, 1.0f).Ease(Ease::Linear).Loops(c.loops, c.type).OnComplete([&] { ++completes; });
    Frames(s, 90);
    EXPECT_NEAR(o->localPosition.x, c.at15, 1e-3);
    // 290 frames, about 4.8 s, pass the longest row's 3 s. The callback runs once for the whole
    // tween, not once per loop.
    Frames(s, 200);
    EXPECT_NEAR(o->localPosition.x, c.atEnd, 1e-4);
    EXPECT_EQ(completes, 1);
  }
}

TEST(Tweens, EndlessLoopsNeverCompleteUntilKilled) {
  Scene s;
  auto* o = s.Create<Object>("o");
  bool done = false;
  auto h = s.tweens().Scale(o, 2.0f, 0.5f).Loops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
  Frames(s, 600);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(done);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(done);
}

TEST(Tweens, RelativeAndDelayReadTheStartValueWhenTheTweenBegins) {
  Scene s;
  auto* o = s.Create<Object>("o");
  o->localPosition = {1, 0, 0};
  // The end is the start plus the offset, with the start read when the delay runs out: {5, 0, 0} +
  // {0, 0.4, 0}. Had it been read here, x would be pulled back to 1.
  s.tweens().MoveLocal(o, {0, 0.4f, 0}, 0.3f).Relative().Delay(0.5f);
  Frames(s, 10);
  o->localPosition.x = 5;  // moved before the delay is over: the tween starts from here
  Frames(s, 60);
  EXPECT_NEAR(o->localPosition.x, 5, 1e-5);
  EXPECT_NEAR(o->localPosition.y, 0.4f, 1e-5);
}

TEST(Tweens, KillTweensByTargetCoversTransformAndComponentTweens) {
  Scene s;
  auto* a = s.Create<Object>("a");
  auto* b = s.Create<Object>("b");
  auto* img = a->Add<Image>();
  bool completed = false;
  s.tweens().Move(a, {5, 0, 0}, 1);
  s.tweens().Fade(img, 0, 1).OnComplete([&] { completed = true; });
  s.tweens().Move(b, {5, 0, 0}, 1);
  Frames(s, 10);
  EXPECT_EQ(s.tweens().KillTweens(a), 2);
  Vec3 frozen = a->localPosition;
  Frames(s, 100);
  EXPECT_EQ(a->localPosition, frozen);
  EXPECT_FALSE(completed);
  EXPECT_NEAR(b->localPosition.x, 5, 1e-5);
  // Killing with completion jumps to the end and runs the callback.
  s.tweens().Fade(img, 0.25f, 5).OnComplete([&] { completed = true; });
  // No frame runs before the checks, so the callback and the final alpha must come from this call,
  // long before the fade's 5 s.
  s.tweens().KillTweens(a, true);
  EXPECT_TRUE(completed);
  EXPECT_NEAR(img->color.a, 0.25f, 1e-6);
}

TEST(Tweens, DestroyingAnObjectKillsItsTweensAndLinkedValues) {
  Scene s;
  auto* o = s.Create<Object>("o");
  int calls = 0;
  s.tweens().Scale(o, 3.0f, 1);
  // A plain value has no target object, so Link ties its life to o.
  s.tweens().Value(0, 1, 1, [&](float) { ++calls; }).Link(o);
  Frames(s, 2);
  s.Destroy(o);
  int before = calls;
  Frames(s, 10);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(s.tweens().Count(), 0);
}

TEST(Tweens, SequenceRunsStepsOneAfterAnotherWithJoinsAndCallbacks) {
  Scene s;
  auto* o = s.Create<Object>("o");
  std::vector<std::string> log;
  auto seq = s.tweens().Sequence();
  // Append starts after the steps before it, Join alongside the last appended one: x and scale
  // from 0 s, the callback at 0.5 s (frame 30), a gap until 1 s, then y until 1.5 s (frame 90).
  seq.Append(s.tweens().MoveLocalX(o, 1, 0.5f).Ease(Ease::Linear))
      .Join(s.tweens().ScaleY(o, 2, 0.25f).Ease(Ease::Linear))
      .AppendCallback([&] { log.push_back("mid@" + std::to_string(s.clock().frameCount)); })
      .AppendInterval(0.5f)
      .Append(s.tweens().MoveLocalY(o, 3, 0.5f).Ease(Ease::Linear))
      .OnComplete([&] { log.push_back("done@" + std::to_string(s.clock().frameCount)); });
  Frames(s, 15);  // 0.25 s in
  EXPECT_NEAR(o->localPosition.x, 0.5f, 1e-3);
  EXPECT_NEAR(o->localScale.y, 2, 1e-3);
  EXPECT_NEAR(o->localPosition.y, 0, 1e-6);
  Frames(s, 90);
  EXPECT_EQ(log, (std::vector<std::string>{"mid@30", "done@90"}));
  EXPECT_NEAR(o->localPosition.y, 3, 1e-5);
}

TEST(Tweens, ATweenMadeInsideACallbackStartsCleanly) {
  Scene s;
  auto* o = s.Create<Object>("o");
  // Ends at frame 6 and adds a tween while the service is running a callback. x back at 0 shows
  // that the second one ran, since the first alone would leave it at 1.
  s.tweens().MoveLocalX(o, 1, 0.1f).Ease(Ease::Linear).OnComplete([&] {
    s.tweens().MoveLocalX(o, 0, 0.1f).Ease(Ease::Linear);
  });
  Frames(s, 30);
  EXPECT_NEAR(o->localPosition.x, 0, 1e-5);
  EXPECT_EQ(s.tweens().Count(), 0);
}

// A handle finds its own tween however many were made after it and however many have ended and been
// swept since; an object whose tweens all ended is tweened and killed again like a new one (as a
// pooled floating text is, each time it is shown).
TEST(Tweens, HandlesReachTheirTweenAmongManyMadeAndEndedSince) {
  Scene s;
  auto* o = s.Create<Object>("o");
  std::vector<Object*> targets;
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 40; ++i) {
    targets.push_back(s.Create<Object>("t" + std::to_string(i)));
    // Every third ends after 0.1 s; the others run for 10 s.
    handles.push_back(s.tweens().MoveLocalX(targets.back(), 1, i % 3 == 0 ? 0.1f : 10.0f).Ease(Ease::Linear));
  }
  Frames(s, 30);  // the short ones ended and were swept
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(handles[static_cast<size_t>(i)].IsActive(), i % 3 != 0);
  }
  // An old handle in the middle still reaches its tween: it stops where it is.
  handles[20].Kill();
  float stopped = targets[20]->localPosition.x;
  EXPECT_FALSE(handles[20].IsActive());
  EXPECT_TRUE(handles[19].IsActive());
  Frames(s, 30);
  EXPECT_EQ(targets[20]->localPosition.x, stopped);
  EXPECT_GT(targets[19]->localPosition.x, stopped);
  EXPECT_EQ(s.tweens().Count(), 25);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    s.tweens().MoveLocalY(o, 1, 0.05f);
    Frames(s, 10);  // ended and swept: the object has no tween left
    EXPECT_EQ(s.tweens().KillTweens(o), 0);
    s.tweens().MoveLocalY(o, 5, 1);
    s.tweens().DelayedCall(1, [] {}).Link(o);
    Frames(s, 2);
    EXPECT_EQ(s.tweens().KillTweens(o), 2);
  }
}
