// What the frame keeps between frames: the list of active objects, the active-in-hierarchy state and
// the tweens of each object must follow every change as a fresh look at the scene would.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

using namespace eng;
using engtest::Frames;
using engtest::Probe;

namespace {

// A small tree: a > (b > c, d), e, and a canvas object u; every object records its hooks.
struct Tree {
  std::vector<std::string> journal;
  Scene s;
  Probe *a, *b, *c, *d, *e, *u;
  Tree() {
    a = s.Create<Probe>("a", nullptr, &journal);
    b = s.Create<Probe>("b", a, &journal);
    c = s.Create<Probe>("c", b, &journal);
    d = s.Create<Probe>("d", a, &journal);
    e = s.Create<Probe>("e", nullptr, &journal);
    u = s.Create<Probe>("u", s.CanvasRoot(), &journal);
    Frames(s, 2);  // the list is built and kept
  }
  // Names of the objects that got Update in the last frame, in order.
  std::vector<std::string> UpdatedInOneFrame() {
    journal.clear();
    Frames(s, 1);
    std::vector<std::string> out;
    for (auto& line : journal)
      if (line.size() > 7 && line.compare(line.size() - 7, 7, ":Update") == 0) out.push_back(line.substr(0, line.size() - 7));
    return out;
  }
  std::vector<std::string> FreshActiveNames() const {
    std::vector<std::string> out;
    for (Object* o : s.AllObjects(true)) out.push_back(o->name);
    return out;
  }
};

}  // namespace

TEST(FrameCache, UpdatesFollowEveryChangeOfTheTreeBetweenFrames) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    std::vector<std::string> updated;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Tree&) {}, {"a", "b", "c", "d", "e", "u"}},
      {"hide a parent", [](Tree& t) { t.b->SetActive(false); }, {"a", "d", "e", "u"}},
      {"hide then show", [](Tree& t) { t.a->SetActive(false); t.a->SetActive(true); }, {"a", "b", "c", "d", "e", "u"}},
      {"move under a hidden parent", [](Tree& t) { t.d->SetActive(false); t.e->SetParent(t.d, false); }, {"a", "b", "c", "u"}},
      {"move out of a hidden parent", [](Tree& t) { t.b->SetActive(false); t.c->SetParent(t.e, false); }, {"a", "d", "e", "c", "u"}},
      {"change the sibling order", [](Tree& t) { t.d->SetAsFirstSibling(); }, {"a", "d", "b", "c", "e", "u"}},
      {"destroy a subtree", [](Tree& t) { t.s.Destroy(t.b); }, {"a", "d", "e", "u"}},
      {"create a child", [](Tree& t) { t.s.Create<Probe>("n", t.c, &t.journal); }, {"a", "b", "c", "n", "d", "e", "u"}},
      // A pooled object: hidden, moved while hidden, shown in its new place.
      {"hide, move and show a leaf", [](Tree& t) { t.e->SetActive(false); t.e->SetParent(t.b, false); t.e->SetActive(true); },
       {"a", "b", "c", "e", "d", "u"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Tree t;
    k.change(t);
    auto fresh = t.FreshActiveNames();
    auto updated = t.UpdatedInOneFrame();
    EXPECT_EQ(updated, k.updated);
    EXPECT_EQ(updated, fresh);
  }
}

TEST(FrameCache, AnObjectShownOrHiddenDuringUpdateGetsItsLateUpdateAccordingly) {
  std::vector<std::string> j;
  struct Switcher : Object {
    Object* show = nullptr;
    Object* hide = nullptr;
    void Update() override {
      if (show) show->SetActive(true);
      if (hide) hide->SetActive(false);
    }
  };
  Scene s;
  auto* sw = s.Create<Switcher>("sw");
  auto* shown = s.Create<Probe>("shown", nullptr, &j);
  auto* hidden = s.Create<Probe>("hidden", nullptr, &j);
  Frames(s, 2);  // both have started
  shown->SetActive(false);
  Frames(s, 1);
  sw->show = shown;
  sw->hide = hidden;
  j.clear();
  Frames(s, 1);
  // Shown during Update: it was not in the Update list, but the LateUpdate list is taken afresh;
  // hidden before its turn, it gets neither.
  EXPECT_EQ(j, (std::vector<std::string>{"shown:OnEnable", "hidden:OnDisable", "shown:LateUpdate"}));
}

TEST(FrameCache, ActiveInHierarchyFollowsParentsReparentingAndDestruction) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    bool cActive, dActive;
  };
  const std::vector<Case> cases = {
      {"grandparent hidden", [](Tree& x) { x.a->SetActive(false); }, false, false},
      {"grandparent hidden and shown", [](Tree& x) { x.a->SetActive(false); x.a->SetActive(true); }, true, true},
      {"own flag off under a hidden parent, parent shown", [](Tree& x) {
         x.b->SetActive(false); x.c->SetActive(false); x.b->SetActive(true); }, false, true},
      {"moved from a hidden parent to a shown one", [](Tree& x) { x.b->SetActive(false); x.c->SetParent(x.e); }, true, true},
      {"moved under a hidden one", [](Tree& x) { x.e->SetActive(false); x.c->SetParent(x.e); }, false, true},
      {"parent destroyed (before the end of the frame)", [](Tree& x) { x.s.Destroy(x.b); }, false, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Tree x;
    k.change(x);
    EXPECT_EQ(x.c->IsActiveInHierarchy(), k.cActive);
    EXPECT_EQ(x.d->IsActiveInHierarchy(), k.dActive);
  }
}

TEST(FrameCache, KillTweensMeetsTweensInCreationOrderWithThoseMadeAndRelinkedMeanwhile) {
  Scene s;
  auto* a = s.Create<Object>("a");
  auto* b = s.Create<Object>("b");
  std::vector<std::string> done;
  s.tweens().Value(0, 1, 5, [](float) {}).Link(a).OnComplete([&] {
    done.push_back("first");
    // Made by a completion callback while a's tweens are being killed: killed in the same call.
    s.tweens().Value(0, 1, 5, [](float) {}).Link(a).OnComplete([&] { done.push_back("made meanwhile"); });
  });
  auto moved = s.tweens().Value(0, 1, 5, [](float) {}).Link(a).OnComplete([&] { done.push_back("moved to b"); });
  s.tweens().Value(0, 1, 5, [](float) {}).Link(a).OnComplete([&] { done.push_back("second"); });
  moved.Link(b);
  Frames(s, 1);
  EXPECT_EQ(s.tweens().KillTweens(a, true), 3);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "made meanwhile"}));
  EXPECT_TRUE(moved.IsActive());
  EXPECT_EQ(s.tweens().KillTweens(a), 0);
  EXPECT_EQ(s.tweens().KillTweens(b), 1);
  EXPECT_FALSE(moved.IsActive());
  EXPECT_EQ(s.tweens().Count(), 0);
}

namespace {
// Classes that override the frame hooks in the ways the frame must still find.
struct OverridesUpdatePrivately : Object {
  std::vector<std::string>* j = nullptr;

 private:
  void Update() override { j->push_back(name + ":Update"); }
};
struct KeepsEmptyHooks : Object {};
struct InheritsAnUpdate : OverridesUpdatePrivately {};
struct OnlyLateUpdate : Object {
  std::vector<std::string>* j = nullptr;
  void LateUpdate() override { j->push_back(name + ":LateUpdate"); }
};
struct OverloadsUpdate : Object {
  std::vector<std::string>* j = nullptr;
  void Update() override { j->push_back(name + ":Update"); }
  void Update(int) {}
};
}  // namespace

TEST(FrameCache, EveryOverriddenUpdateAndLateUpdateIsCalledWhateverTheWayItIsDeclared) {
  std::vector<std::string> j;
  Scene s;
  auto* priv = s.Create<OverridesUpdatePrivately>("private");
  priv->j = &j;
  s.Create<KeepsEmptyHooks>("empty");
  auto* inherits = s.Create<InheritsAnUpdate>("inherits");
  inherits->j = &j;
  auto* late = s.Create<OnlyLateUpdate>("late");
  late->j = &j;
  auto* overloads = s.Create<OverloadsUpdate>("overloads");
  overloads->j = &j;
  s.Create<Probe>("probe", nullptr, &j);
  Frames(s, 1);
  j.clear();
  Frames(s, 1);
  EXPECT_EQ(j, (std::vector<std::string>{"private:Update", "inherits:Update", "overloads:Update", "probe:Update",
                                         "late:LateUpdate", "probe:LateUpdate"}));
}

TEST(FrameCache, StartComesBeforeTheFirstUpdateWhenTheObjectIsMadeOrShownLater) {
  struct Maker : Object {
    std::vector<std::string>* j = nullptr;
    Object* toShow = nullptr;
    bool make = false;
    void Update() override {
      if (make) {
        make = false;
        GetScene().Create<Probe>("made", nullptr, j);
      }
      if (toShow) toShow->SetActive(true);
    }
  };
  // Hides an object made after it in its own Start: that one must start when it is shown again.
  struct Hider : Object {
    Object* victim = nullptr;
    void Start() override {
      if (victim) victim->SetActive(false);
    }
  };
  std::vector<std::string> j;
  Scene s;
  auto* maker = s.Create<Maker>("maker");
  maker->j = &j;
  auto* hider = s.Create<Hider>("hider");
  auto* late = s.Create<Probe>("late", nullptr, &j);
  hider->victim = late;
  Frames(s, 3);
  EXPECT_EQ(j, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:OnDisable"}));
  j.clear();
  maker->make = true;
  Frames(s, 1);
  // Made during Update: Awake and OnEnable now, Start, Update and LateUpdate from the next frame.
  EXPECT_EQ(j, (std::vector<std::string>{"made:Awake", "made:OnEnable"}));
  j.clear();
  Frames(s, 1);
  EXPECT_EQ(j, (std::vector<std::string>{"made:Start", "made:Update", "made:LateUpdate"}));
  j.clear();
  maker->toShow = late;
  Frames(s, 2);
  // Shown during Update, not started yet: no LateUpdate before its Start in the next frame.
  EXPECT_EQ(j, (std::vector<std::string>{"late:OnEnable", "made:Update", "made:LateUpdate", "late:Start",
                                         "late:Update", "made:Update", "late:LateUpdate", "made:LateUpdate"}));
}

// The lists keep hidden objects between frames; showing them again, or showing what changed under
// them while they were hidden, gives the same updates in the same order as a fresh look would.
TEST(FrameCache, ObjectsShownAgainFramesLaterUpdateInTheirPlace) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> first, second;  // a frame runs after each
    std::vector<std::string> updated;
  };
  const std::vector<Case> cases = {
      {"a leaf", [](Tree& t) { t.c->SetActive(false); }, [](Tree& t) { t.c->SetActive(true); },
       {"a", "b", "c", "d", "e", "u"}},
      // The lists are built again in the first frame (a new object) with b but without c.
      {"a parent whose child was shown while it was hidden",
       [](Tree& t) { t.c->SetActive(false); t.s.Create<Probe>("n", t.e, &t.journal); },
       [](Tree& t) { t.b->SetActive(false); t.c->SetActive(true); t.b->SetActive(true); },
       {"a", "b", "c", "d", "e", "n", "u"}},
      {"a leaf moved while hidden", [](Tree& t) { t.d->SetActive(false); },
       [](Tree& t) { t.d->SetParent(t.e, false); t.d->SetActive(true); }, {"a", "b", "c", "e", "d", "u"}},
      {"a parent with a new child", [](Tree& t) { t.b->SetActive(false); },
       [](Tree& t) { t.s.Create<Probe>("n", t.b, &t.journal); t.b->SetActive(true); },
       {"a", "b", "c", "n", "d", "e", "u"}},
      // As a pool hands objects out: moved while hidden to the end of a root, then shown there.
      {"a parent moved to the end of the world", [](Tree& t) { t.b->SetActive(false); },
       [](Tree& t) { t.b->SetParent(nullptr, false); t.b->SetActive(true); }, {"a", "d", "e", "b", "c", "u"}},
      {"a leaf moved to the end of the canvas", [](Tree& t) { t.d->SetActive(false); },
       [](Tree& t) { t.d->SetParent(t.s.CanvasRoot(), false); t.d->SetActive(true); }, {"a", "b", "c", "e", "u", "d"}},
      {"two at the end of the world, the first hidden again",
       [](Tree& t) { t.c->SetActive(false); t.d->SetActive(false); },
       [](Tree& t) {
         for (Object* o : {t.c, t.d}) {
           o->SetParent(nullptr, false);
           o->SetActive(true);
         }
         t.c->SetActive(false);
       },
       {"a", "b", "e", "d", "u"}},
      {"shown at the end of the world, then moved into the tree and shown", [](Tree& t) { t.c->SetActive(false); },
       [](Tree& t) {
         t.c->SetParent(nullptr, false);
         t.c->SetActive(true);
         t.c->SetActive(false);
         t.c->SetParent(t.a, false);
         t.c->SetActive(true);
       },
       {"a", "b", "d", "c", "e", "u"}},
      {"shown at the end of the world with another hidden one after it", [](Tree& t) { t.c->SetActive(false); t.d->SetActive(false); },
       [](Tree& t) {
         t.c->SetParent(nullptr, false);
         t.c->SetActive(true);
         t.d->SetParent(nullptr, false);
       },
       {"a", "b", "e", "c", "u"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Tree t;
    k.first(t);
    Frames(t.s, 1);
    k.second(t);
    auto fresh = t.FreshActiveNames();
    auto updated = t.UpdatedInOneFrame();
    EXPECT_EQ(updated, k.updated);
    EXPECT_EQ(updated, fresh);
  }
}

// Objects handed out and taken back over and over, as a pool does with its effects: each frame runs
// the shown ones in the order a fresh look at the scene gives, however long the lists are kept.
TEST(FrameCache, ObjectsHandedOutAtTheEndOfTheWorldAgainAndAgainUpdateInHierarchyOrder) {
  Tree t;
  Object* holder = t.s.Create<Object>("holder");
  holder->SetActive(false);
  std::vector<Probe*> pooled;
  for (int i = 0; i < 4; ++i) pooled.push_back(t.s.Create<Probe>("p" + std::to_string(i), holder, &t.journal));
  Frames(t.s, 1);
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE(frame);
    // Back to the holder (hidden, then moved), and out again at the end of the world.
    Probe* back = pooled[static_cast<size_t>(frame * 7 % 4)];
    back->SetActive(false);
    back->SetParent(holder, false);
    Probe* out = pooled[static_cast<size_t>(frame % 4)];
    out->SetParent(nullptr, false);
    out->SetActive(true);
    if (frame % 50 == 49) t.e->SetActive(frame % 100 == 49);  // a kept object hidden and shown meanwhile
    auto fresh = t.FreshActiveNames();
    ASSERT_EQ(t.UpdatedInOneFrame(), fresh);
  }
}
