// Routines: game versus real time, resume order, stopping (from outside, inside, by deactivation).
#include <gtest/gtest.h>

#include <memory>

#include "EngineTestSupport.h"
#include "engine/Routine.h"

using namespace eng;
using engtest::Frames;

namespace {


// The references are kept in the coroutine frame, so the vector and the clock must outlive the
// last resume.
Routine WaitGame(double s, std::vector<uint64_t>& doneAt, const Clock& c) {
  co_await WaitSeconds(s);
  // Records the step count at the resume, so the tests compare whole steps rather than a sum of
  // float times.
  doneAt.push_back(c.frameCount);
}

Routine WaitReal(double s, std::vector<uint64_t>& doneAt, const Clock& c) {
  co_await WaitRealSeconds(s);
  doneAt.push_back(c.frameCount);
}

// Counts frames through a loop of one-frame waits; sets a flag on destruction of its frame.
struct DtorFlag {
  // Points at a bool of the test, which must outlive the routine. The loop in Ticker never ends by
  // itself, so a true flag means its frame was destroyed from outside.
  bool* flag;
  ~DtorFlag() { *flag = true; }
};

Routine Ticker(int& ticks, bool& destroyed) {
  DtorFlag f{&destroyed};
  for (;;) {
    // Counts before the wait, so the run at the start counts too: after n frames of one step each,
    // ticks is n + 1.
    ++ticks;
    co_await NextFrame();
  }
}

}  // namespace

TEST(Routines, GameWaitsRunTwiceAsFastAtTimeScaleTwoRealWaitsDoNot) {
  Scene s;
  auto* o = s.Create<Object>("o");
  s.clock().timeScale = 2;
  std::vector<uint64_t> game, real;
  o->StartRoutine(WaitGame(1.0, game, s.clock()));
  o->StartRoutine(WaitReal(1.0, real, s.clock()));
  Frames(s, 70);
  // A step is 1/60 s of game time, so a 1/60 s frame at double speed runs two: 1 game second is 60
  // steps (30 frames), 1 real second 120 steps (60 frames).
  ASSERT_EQ(game.size(), 1u);
  ASSERT_EQ(real.size(), 1u);
  EXPECT_EQ(game[0], 60u);
  EXPECT_EQ(real[0], 120u);
  // renderFrames counts drawn frames, not steps: 70 here, although two steps ran in each.
  EXPECT_EQ(s.clock().renderFrames, 70u);
}

TEST(Routines, TimeScaleChangeTakesEffectFromTheNextFrame) {
  Scene s;
  Frames(s, 1);
  s.clock().timeScale = 0;
  EXPECT_NEAR(s.clock().deltaTime, 1.0f / 60, 1e-6);  // this frame's delta is already fixed
  Frames(s, 1);
  EXPECT_EQ(s.clock().deltaTime, 0.0f);
  EXPECT_NEAR(s.clock().unscaledDeltaTime, 1.0f / 60, 1e-6);
}

TEST(Routines, AWaitOfZeroSecondsOrNextFrameResumesInTheNextFrameNotTheSame) {
  Scene s;
  auto* o = s.Create<Object>("o");
  std::vector<uint64_t> at;
  o->StartRoutine(WaitGame(0.0, at, s.clock()));
  EXPECT_TRUE(at.empty());  // started before frame 1: runs up to its wait only
  Frames(s, 1);
  // The recorded 1 is the count of the first frame: even a wait of zero seconds gives up control
  // once.
  EXPECT_EQ(at, (std::vector<uint64_t>{1}));
}

TEST(Routines, ResumeInStartOrderAndEndOfFrameAfterLateUpdate) {
  std::vector<std::string> log;
  struct Late : Object {
    std::vector<std::string>* log;
    void LateUpdate() override { log->push_back("late"); }
  };
  Scene s;
  auto* o = s.Create<Late>("o");
  o->log = &log;
  // The tag is taken by value, so the coroutine frame owns its copy after the call returns. The
  // captures live in the lambda object and not in the frame, so the lambda must be a named local
  // that outlives the routine.
  auto make = [&](std::string tag) -> Routine {
    co_await NextFrame();
    log.push_back(tag);
  };
  auto eof = [&]() -> Routine {
    co_await EndOfFrame();
    log.push_back("eof");
  };
  // Started first yet expected last: the kind of wait decides the phase, and the start order
  // counts only among routines resumed in the same phase.
  o->StartRoutine(eof());
  o->StartRoutine(make("a"));
  o->StartRoutine(make("b"));
  Frames(s, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late", "eof"}));
}

TEST(Routines, WaitUntilContinuesAtOnceWhenTrueElseChecksEachFrame) {
  Scene s;
  auto* o = s.Create<Object>("o");
  bool flag = false;
  int stage = 0;
  auto r = [&]() -> Routine {
    co_await WaitUntil([] { return true; });
    stage = 1;
    co_await WaitUntil([&] { return flag; });
    stage = 2;
  };
  o->StartRoutine(r());
  // No frame has run yet, so the first condition, true at once, did not suspend the routine.
  EXPECT_EQ(stage, 1);
  Frames(s, 3);
  EXPECT_EQ(stage, 1);
  // Set between frames; the routine sees it only when the next frame checks the condition again.
  flag = true;
  Frames(s, 1);
  EXPECT_EQ(stage, 2);
}

TEST(Routines, NestedRoutineRunsToCompletionWithItsWaits) {
  Scene s;
  auto* o = s.Create<Object>("o");
  std::vector<std::string> log;
  auto inner = [&]() -> Routine {
    log.push_back("inner-start");
    co_await WaitSeconds(0.5);
    log.push_back("inner-end");
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    log.push_back("outer-end@" + std::to_string(s.clock().frameCount));
  };
  o->StartRoutine(outer());
  Frames(s, 40);
  // Half a second is 30 steps of 1/60 s. The outer routine goes on in the step in which the inner
  // one ends, so it reads 30; a frame lost in the hand-over would give 31.
  EXPECT_EQ(log, (std::vector<std::string>{"inner-start", "inner-end", "outer-end@30"}));
}

TEST(Routines, StoppingByHandleDestroysTheFrameAndReportsNotRunning) {
  Scene s;
  auto* o = s.Create<Object>("o");
  int ticks = 0;
  bool destroyed = false;
  auto h = o->StartRoutine(Ticker(ticks, destroyed));
  Frames(s, 3);
  EXPECT_TRUE(h.IsRunning());
  // One tick at the start and one for each of the three frames.
  EXPECT_EQ(ticks, 4);
  o->StopRoutine(h);
  // Checked before another frame runs: the stop destroys the frame within the call, with its
  // locals.
  EXPECT_TRUE(destroyed);
  Frames(s, 3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(s.routines().Count(), 0);
}

TEST(Routines, DeactivatingTheOwnerOrAParentStopsItsRoutines) {
  Scene s;
  auto* parent = s.Create<Object>("parent");
  auto* child = s.Create<Object>("child", parent);
  int ticks = 0;
  bool destroyed = false;
  child->StartRoutine(Ticker(ticks, destroyed));
  Frames(s, 2);
  parent->SetActive(false);
  EXPECT_TRUE(destroyed);
  // The parent was switched off, not the child, so the stop has to reach routines owned further
  // down the subtree.
  EXPECT_EQ(s.routines().CountOf(child), 0);
  // Reactivation does not bring them back, and an inactive object cannot start one.
  parent->SetActive(true);
  int before = ticks;
  Frames(s, 2);
  EXPECT_EQ(ticks, before);
  engtest::QuietLog quiet;
  parent->SetActive(false);
  bool d2 = false;
  int ticks2 = 0;
  // The handle tests false when the start is refused. The body has not run at all, which ticks2
  // staying 0 shows: a routine does nothing until StartRoutine takes it.
  EXPECT_FALSE(child->StartRoutine(Ticker(ticks2, d2)));
  parent->SetActive(true);
  Frames(s, 2);
  EXPECT_EQ(ticks2, 0);
}

TEST(Routines, ARoutineMayStopItselfOrDeactivateItsOwnObject) {
  Scene s;
  auto* o = s.Create<Object>("o");
  int after = 0;
  RoutineHandle self;
  // Reads self by reference. The handle is assigned only after StartRoutine returns, so the
  // routine must wait once before it uses it.
  auto stopSelf = [&]() -> Routine {
    co_await NextFrame();
    // The frame that is running cannot be destroyed under itself, so the stop takes effect at the
    // next wait.
    self.Stop();
    ++after;  // runs on to the next wait
    co_await NextFrame();
    ++after;  // never reached
  };
  self = o->StartRoutine(stopSelf());
  auto* p = s.Create<Object>("p");
  auto hideSelf = [&]() -> Routine {
    co_await NextFrame();
    p->SetActive(false);
    co_await NextFrame();
    after += 100;
  };
  p->StartRoutine(hideSelf());
  Frames(s, 4);
  // The sum tells the cases apart: 1 means both routines ended at their second wait, 2 that the
  // stopped one went on, and 101 that the hidden object's one did.
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(s.routines().Count(), 0);
}

TEST(Routines, OneRoutineStoppingAnotherMidFrameSkipsItsResume) {
  Scene s;
  auto* o = s.Create<Object>("o");
  int ticks = 0;
  bool destroyed = false;
  RoutineHandle victim;
  auto killer = [&]() -> Routine {
    co_await NextFrame();
    victim.Stop();
  };
  o->StartRoutine(killer());  // started first, so resumed first
  victim = o->StartRoutine(Ticker(ticks, destroyed));
  Frames(s, 2);
  // Both routines were due in the same frame. The victim was stopped after that frame had begun
  // but before its turn, so its resume must be dropped; otherwise ticks would be 2.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ticks, 1);  // only its first run, at start
}

TEST(Routines, DestroyingTheOwnerStopsItsRoutinesAtOnce) {
  Scene s;
  auto* o = s.Create<Object>("o");
  int ticks = 0;
  bool destroyed = false;
  o->StartRoutine(Ticker(ticks, destroyed));
  // No frame runs between this call and the check: the object itself goes at the end of a frame,
  // but its routines end now.
  s.Destroy(o);
  EXPECT_TRUE(destroyed);
}

TEST(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
  Scene s;
  auto* o = s.Create<Object>("o");
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  engtest::QuietLog quiet;
  bool after = false;
  auto inner = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  auto outer = [&]() -> Routine {
    // The exception leaves the inner routine through this wait and ends the outer one too, so the
    // line below never runs and one line is logged, not one for each level.
    co_await inner();
    after = true;
  };
  o->StartRoutine(outer());
  Frames(s, 3);
  // Removed before the assertions, since ASSERT_EQ may leave the test early and the sink holds a
  // reference to the local vector.
  Log::RemoveSink(sink);
  EXPECT_FALSE(after);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
  EXPECT_EQ(s.routines().Count(), 0);
}
