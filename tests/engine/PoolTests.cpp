// Object pools: reuse, growth, lifecycle of pooled objects, delayed and repeated despawns.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/PoolManager.h"

using namespace eng;
using engtest::Frames;
using engtest::Probe;

namespace {
// Gives each test a fresh scene with one registered template. The factory counts and numbers what
// it builds, so made tells a new object from a reused one.
struct PoolFixture : ::testing::Test {
  std::vector<std::string> journal;  // before the scene: its objects write here while it shuts down
  int made = 0;
  Scene s;
  void SetUp() override {
    // The pool supplies the holder that new objects are created under.
    s.pools().RegisterTemplate("unionEffect", [this](Scene& sc, Object* holder) {
      ++made;
      return sc.Create<Probe>("fx" + std::to_string(made), holder, &journal);
    });
  }
};
}  // namespace

TEST_F(PoolFixture, TwoSpawnsGiveTwoObjectsAndAReturnedOneIsReused) {
  Object* a = s.pools().Spawn("unionEffect");
  Object* b = s.pools().Spawn("unionEffect");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->IsActiveInHierarchy());
  EXPECT_EQ(a->poolKey, "unionEffect");
  // Without a parent argument the spawned object is placed under the world root.
  EXPECT_EQ(a->GetParent(), s.WorldRoot());
  EXPECT_TRUE(s.pools().Despawn(a));
  EXPECT_TRUE(s.pools().Despawn(b));
  EXPECT_FALSE(a->IsActiveInHierarchy());
  Object* c = s.pools().Spawn("unionEffect");
  // Either returned object will do; the order of reuse is left open, and made staying at 2 proves
  // that nothing new was built.
  EXPECT_TRUE(c == a || c == b);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(s.pools().GetActiveCount("unionEffect"), 1);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 1);
}

TEST_F(PoolFixture, PooledObjectsAwakeOnceAndAreShownAndHiddenOnEachUse) {
  Object* a = s.pools().Spawn("unionEffect");
  s.pools().Despawn(a);
  s.pools().Spawn("unionEffect");
  // Reuse brings a second OnEnable but no second Awake. There is no Start because no frame is
  // stepped.
  EXPECT_EQ(journal, (std::vector<std::string>{"fx1:Awake", "fx1:OnEnable", "fx1:OnDisable", "fx1:OnEnable"}));
}

TEST_F(PoolFixture, InitializeSpawnPrefillsAndADryPoolGrowsByItsAmount) {
  ASSERT_TRUE(s.pools().InitializeSpawn("unionEffect", 20, 5));
  EXPECT_EQ(made, 20);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 20);
  // The first 20 spawns empty the pool; the 21st makes it grow by 5, giving 25 made, 21 in use and
  // 4 left.
  for (int i = 0; i < 21; ++i) ASSERT_NE(s.pools().Spawn("unionEffect"), nullptr);
  EXPECT_EQ(made, 25);
  EXPECT_EQ(s.pools().GetActiveCount("unionEffect"), 21);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 4);
  EXPECT_FALSE(s.pools().InitializeSpawn("missing", 3));
  EXPECT_EQ(s.pools().Spawn("missing"), nullptr);
}

TEST_F(PoolFixture, DespawnTwiceOrOfAStrangerDoesNothing) {
  Object* a = s.pools().Spawn("unionEffect");
  EXPECT_TRUE(s.pools().Despawn(a));
  EXPECT_FALSE(s.pools().Despawn(a));  // must not be handed out twice later
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 1);
  Object* stranger = s.Create<Object>("stranger");
  EXPECT_FALSE(s.pools().Despawn(stranger));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_FALSE(s.pools().Despawn(nullptr));
  // One object is idle, so x takes it and y has to be a new one. Had the second despawn queued it
  // again, both would be the same.
  Object* x = s.pools().Spawn("unionEffect");
  Object* y = s.pools().Spawn("unionEffect");
  EXPECT_NE(x, y);
}

TEST_F(PoolFixture, DelayedDespawnSkipsAnObjectThatWasReturnedAndSpawnedAgain) {
  Object* a = s.pools().Spawn("unionEffect");
  s.pools().Despawn(a, 0.5f);
  // Ten frames are about 0.17 s, so the 0.5 s timer is still pending when the object is returned
  // by hand.
  Frames(s, 10);
  s.pools().Despawn(a);
  Object* again = s.pools().Spawn("unionEffect");
  // The rest only means something if the same object is back in use, so the test stops here
  // otherwise.
  ASSERT_EQ(again, a);
  Frames(s, 60);
  EXPECT_TRUE(a->IsActiveInHierarchy());  // the old timer must not take the new use away
  s.pools().Despawn(a, 0.25f);
  // 0.25 s is 15 frames; the sixteenth leaves room for rounding. This also shows that a new timer
  // works after the old one was skipped.
  Frames(s, 16);
  EXPECT_FALSE(a->IsActiveInHierarchy());
}

TEST_F(PoolFixture, SpawnUnderAParentAndDestroyedObjectsLeaveTheirPool) {
  auto* panel = s.Create<Object>("panel", s.CanvasRoot());
  Object* a = s.pools().Spawn("unionEffect", panel);
  EXPECT_EQ(a->GetParent(), panel);
  EXPECT_TRUE(a->IsUI());
  s.Destroy(a);
  // Destroy finishes with the frame, so one is stepped before the counts are read. The object must
  // leave the active count without turning up as available.
  Frames(s, 1);
  EXPECT_EQ(s.pools().GetActiveCount("unionEffect"), 0);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 0);
  Object* b = s.pools().Spawn("unionEffect");
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(made, 2);
}

TEST_F(PoolFixture, DespawnAllAndRemovePool) {
  s.pools().Spawn("unionEffect");
  s.pools().Spawn("unionEffect");
  s.pools().DespawnAll();
  EXPECT_EQ(s.pools().GetActiveCount("unionEffect"), 0);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 2);
  // Taken while both objects lie idle in the pool; they still count as scene objects until
  // RemovePool has them destroyed in the next frame.
  int before = s.ObjectCount();
  EXPECT_TRUE(s.pools().RemovePool("unionEffect"));
  Frames(s, 1);
  EXPECT_EQ(s.ObjectCount(), before - 2);
  EXPECT_EQ(s.pools().Spawn("unionEffect"), nullptr);  // the name is forgotten with its template
  EXPECT_FALSE(s.pools().RemovePool("unionEffect"));
}

TEST_F(PoolFixture, ReturnsInAnyOrderKeepTheCountsAndTheRestComeBackInSpawnOrder) {
  // Enough returns out of order that the pool tidies its list of live objects on the way.
  std::vector<Object*> spawned;
  for (int i = 0; i < 120; ++i) spawned.push_back(s.pools().Spawn("unionEffect"));
  std::vector<Object*> kept;
  int returned = 0;
  for (int i = 0; i < 120; ++i) {
    if (i % 3 == 2) {
      kept.push_back(spawned[static_cast<size_t>(i)]);
      continue;
    }
    ASSERT_TRUE(s.pools().Despawn(spawned[static_cast<size_t>(i)]));
    ++returned;
    EXPECT_EQ(s.pools().GetActiveCount("unionEffect"), 120 - returned);
  }
  for (int i = 0; i < 120; i += 3) EXPECT_FALSE(s.pools().Despawn(spawned[static_cast<size_t>(i)]));
  // A pool of 125 asked for: 80 idle and 40 live, so five more are made.
  ASSERT_TRUE(s.pools().InitializeSpawn("unionEffect", 125));
  EXPECT_EQ(made, 125);
  returned += 5;
  // Hand out every idle one again, then return the whole pool: the ones still live since the start
  // go back first, in the order they were spawned, so they are handed out again in that order.
  for (int i = 0; i < returned; ++i) s.pools().Spawn("unionEffect");
  s.pools().DespawnPool("unionEffect");
  EXPECT_EQ(s.pools().GetActiveCount("unionEffect"), 0);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 125);
  for (Object* want : kept) EXPECT_EQ(s.pools().Spawn("unionEffect"), want);
  EXPECT_EQ(made, 125);
}

TEST_F(PoolFixture, ADelayedReturnOfAnObjectNeverHandedOutSetsNoTimer) {
  ASSERT_TRUE(s.pools().InitializeSpawn("unionEffect", 2));
  Object* idle = s.pools().Spawn("unionEffect");
  s.pools().Despawn(idle);
  int before = s.tweens().Count();
  Object* neverOut = idle->GetParent()->GetChild(0);  // the idle one made with it
  ASSERT_TRUE(neverOut && neverOut != idle);
  s.pools().Despawn(neverOut, 0.2f);
  s.pools().Despawn(s.Create<Object>("stranger"), 0.2f);
  EXPECT_EQ(s.tweens().Count(), before);
  s.pools().Despawn(idle, 0.2f);  // handed out once: the timer is set, and finds it already back
  EXPECT_EQ(s.tweens().Count(), before + 1);
  Frames(s, 30);
  EXPECT_EQ(s.pools().GetAvailableCount("unionEffect"), 2);
}
