// Scene objects: lifecycle order, active state through parents, deferred destruction, transforms.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Viewport.h"
#include "engine/Visuals.h"

using namespace eng;
using engtest::Frames;
using engtest::Probe;

namespace {
// Picks one object's entries from the shared journal and cuts off its name: for "a", the entry
// "a:Start" becomes "Start". The colon is part of the match, so "p" does not pick up entries of
// "p2".
std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& who) {
  std::vector<std::string> out;
  for (auto& l : j)
    if (l.rfind(who + ":", 0) == 0) out.push_back(l.substr(who.size() + 1));
  return out;
}
}  // namespace

TEST(SceneLifecycle, CreationStartUpdateAndLateUpdateComeInOrder) {
  // Declared before the scene, so it is destroyed after it: a hook raised while the scene is torn
  // down would still have a live journal to write to.
  std::vector<std::string> j;
  Scene s;
  s.Create<Probe>("a", nullptr, &j);
  Frames(s, 2);
  // Two frames give one Start and two pairs of Update and LateUpdate; Awake and OnEnable belong to
  // the creation.
  EXPECT_EQ(Only(j, "a"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update",
                                                    "LateUpdate"}));
}

TEST(SceneLifecycle, AllStartsOfAFrameComeBeforeItsUpdatesInHierarchyOrder) {
  std::vector<std::string> j;
  Scene s;
  auto* p = s.Create<Probe>("p", nullptr, &j);
  s.Create<Probe>("c", p, &j);
  s.Create<Probe>("ui", s.CanvasRoot(), &j);
  // Drops the Awake and OnEnable entries of the three creations, so only the frame's own calls are
  // compared.
  j.clear();
  Frames(s, 1);
  // Each phase goes through the whole scene before the next begins. Within a phase the parent
  // comes before its child, and the canvas object comes after those of the world.
  EXPECT_EQ(j, (std::vector<std::string>{"p:Start", "c:Start", "ui:Start", "p:Update", "c:Update", "ui:Update",
                                         "p:LateUpdate", "c:LateUpdate", "ui:LateUpdate"}));
}

TEST(SceneLifecycle, AnObjectMadeDuringUpdateStartsInTheNextFrame) {
  std::vector<std::string> j;
  struct Maker : Object {
    std::vector<std::string>* j;
    bool made = false;
    void Update() override {
      // The flag keeps later updates from making a second object, which would add its own entries
      // under the same name.
      if (!made) { made = true; GetScene().Create<Probe>("n", nullptr, j); }
    }
  };
  Scene s;
  // The journal is set after the creation, which is early enough because Update first runs inside
  // Frames.
  s.Create<Maker>("m")->j = &j;
  Frames(s, 1);
  EXPECT_EQ(Only(j, "n"), (std::vector<std::string>{"Awake", "OnEnable"}));
  Frames(s, 1);
  EXPECT_EQ(Only(j, "n"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(SceneLifecycle, HidingAParentHidesTheSubtreeButNotAnAlreadyHiddenChild) {
  std::vector<std::string> j;
  Scene s;
  auto* p = s.Create<Probe>("p", nullptr, &j);
  auto* c = s.Create<Probe>("c", p, &j);
  auto* h = s.Create<Probe>("h", p, &j);
  // Hidden by its own flag before the parent is, so the parent's change makes no difference to it:
  // it gets neither OnDisable now nor OnEnable later.
  h->SetActive(false);
  j.clear();
  p->SetActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
  // activeSelf is the object's own flag and is untouched by the parent; IsActiveInHierarchy also
  // takes the parents into account.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->IsActiveInHierarchy());
  Frames(s, 1);
  EXPECT_EQ(j.size(), 2u);  // nothing hidden runs, nothing starts
  j.clear();
  p->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
  p->SetActive(true);  // no change, no call
  EXPECT_EQ(j.size(), 2u);
}

// A hook raised while a subtree is shown or hidden may show or hide another subtree: each walk
// keeps its own list of the objects it still has to tell.
TEST(SceneLifecycle, AHookThatShowsOrHidesAnotherSubtreeMidWalkLeavesBothWalksWhole) {
  // Passes its own change on to another subtree from inside the hook. It notes its own entry
  // first, so the journal shows where the inner walk starts.
  struct Switch : Probe {
    using Probe::Probe;
    // Null while the scene is being built, so the hooks raised by the creation and by the first
    // hiding do not touch the other subtree.
    Object* other = nullptr;
    void OnEnable() override {
      Probe::OnEnable();
      if (other) other->SetActive(true);
    }
    void OnDisable() override {
      Probe::OnDisable();
      if (other) other->SetActive(false);
    }
  };
  std::vector<std::string> j;
  Scene s;
  auto* p = s.Create<Probe>("p", nullptr, &j);
  auto* sw = s.Create<Switch>("sw", p, &j);
  s.Create<Probe>("p2", p, &j);
  auto* q = s.Create<Probe>("q", nullptr, &j);
  s.Create<Probe>("q1", q, &j);
  s.Create<Probe>("q2", q, &j);
  q->SetActive(false);
  p->SetActive(false);
  // Linked only after both subtrees are hidden, so each walk below starts with all five probes and
  // the switch in the same state.
  sw->other = q;
  j.clear();
  p->SetActive(true);
  // The outer walk tells p and sw, the hook then runs the whole walk of q, q1 and q2, and the
  // outer one goes on with p2. If the two walks shared one list, the inner walk could lose p2.
  EXPECT_EQ(j, (std::vector<std::string>{"p:OnEnable", "sw:OnEnable", "q:OnEnable", "q1:OnEnable", "q2:OnEnable",
                                         "p2:OnEnable"}));
  j.clear();
  p->SetActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"p:OnDisable", "sw:OnDisable", "q:OnDisable", "q1:OnDisable",
                                         "q2:OnDisable", "p2:OnDisable"}));
}

TEST(SceneLifecycle, StartWaitsUntilTheObjectIsFirstActive) {
  std::vector<std::string> j;
  Scene s;
  auto* o = s.Create<Probe>("o", nullptr, &j);
  o->SetActive(false);
  Frames(s, 3);
  EXPECT_FALSE(o->HasStarted());
  o->SetActive(true);
  Frames(s, 1);
  // OnEnable comes twice, at the creation and when shown again, but Start comes once, in the first
  // frame the object is active for.
  EXPECT_EQ(Only(j, "o"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update",
                                                    "LateUpdate"}));
}

TEST(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndSafeDuringUpdate) {
  std::vector<std::string> j;
  struct Killer : Object {
    Object* victim = nullptr;
    // Asks twice on purpose: the second request for the same object must add nothing. In the first
    // frame victim is still null, so null must be accepted as well.
    void Update() override { GetScene().Destroy(victim); GetScene().Destroy(victim); }
  };
  Scene s;
  // Made before the victim, so its Update comes first and the victim is already marked when its
  // own turn arrives.
  auto* k = s.Create<Killer>("k");
  auto* v = s.Create<Probe>("v", nullptr, &j);
  s.Create<Probe>("vc", v, &j);
  Frames(s, 1);
  k->victim = v;
  int before = s.ObjectCount();
  j.clear();
  Frames(s, 1);
  // Destroyed before its turn: no Update, then OnDisable and OnDestroy for it and its child.
  EXPECT_EQ(j, (std::vector<std::string>{"v:OnDisable", "vc:OnDisable", "v:OnDestroy", "vc:OnDestroy"}));
  // The child goes with its parent, hence two fewer; the killer alone is left under the world
  // root.
  EXPECT_EQ(s.ObjectCount(), before - 2);
  EXPECT_TRUE(s.WorldRoot()->GetChildren().size() == 1u);
}

TEST(SceneLifecycle, AppEventsReachActiveObjectsOnly) {
  std::vector<std::string> j;
  Scene s;
  s.Create<Probe>("on", nullptr, &j);
  s.Create<Probe>("off", nullptr, &j)->SetActive(false);
  j.clear();
  s.SendApplicationPause(true);
  s.SendApplicationFocus(false);
  s.SendApplicationQuit();
  // Losing the focus is noted as Blur. The hidden object gets none of the three events.
  EXPECT_EQ(j, (std::vector<std::string>{"on:Pause", "on:Blur", "on:Quit"}));
}

TEST(SceneHierarchy, SiblingIndexSetsUpdateAndDrawOrder) {
  std::vector<std::string> j;
  Scene s;
  auto* a = s.Create<Probe>("a", nullptr, &j);
  auto* b = s.Create<Probe>("b", nullptr, &j);
  Frames(s, 1);
  // Of two siblings, a moves from index 0 to 1 and b closes the gap at 0, so b is updated first
  // from now on.
  a->SetAsLastSibling();
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  j.clear();
  Frames(s, 1);
  EXPECT_EQ(j[0], "b:Update");
  // With two siblings the last index is 1, so 99 ends up there.
  b->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  EXPECT_EQ(s.WorldRoot()->Find("a"), a);
}

TEST(SceneHierarchy, SetParentKeepsTheWorldTransformOrTheLocalOne) {
  Scene s;
  auto* p = s.Create<Object>("p");
  p->localPosition = {10, 0, 0};
  p->localScale = {2, 2, 1};
  p->localRotation = 90;
  auto* o = s.Create<Object>("o");
  o->localPosition = {10, 4, 0};
  // Keeps the world place by working out new local values. The offset from the parent is (0, 4);
  // turned back by 90 degrees it is (4, 0), and divided by the scale of 2 it is (2, 0).
  o->SetParent(p, true);
  Vec3 w = o->GetPosition();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 4, 1e-4);
  EXPECT_NEAR(o->localPosition.x, 2, 1e-4);  // 4 up is 2 along the parent's turned, doubled x axis
  EXPECT_NEAR(o->localPosition.y, 0, 1e-4);
  // The parent doubles, so the local scale must halve for the world size to stay 1.
  EXPECT_NEAR(o->localScale.x, 0.5f, 1e-4);
  EXPECT_NEAR(o->GetRotation(), 0, 1e-4);
  auto* q = s.Create<Object>("q");
  q->localPosition = {1, 0, 0};
  // Keeps the local values, so the object jumps in the world: (1, 0) doubled is (2, 0), turned by
  // 90 degrees (0, 2), and from the parent's place (10, 2).
  q->SetParent(p, false);
  EXPECT_EQ(q->localPosition, Vec3(1, 0, 0));
  EXPECT_NEAR(q->GetPosition().y, 2, 1e-4);
  q->SetPosition({0, 0, 0});
  EXPECT_NEAR(q->GetPosition().x, 0, 1e-4);
  EXPECT_NEAR(q->GetPosition().y, 0, 1e-4);
  // A parent cannot move under its own child.
  engtest::QuietLog quiet;
  // q is a child of p, so this would close a loop, and a walk up the parents would never end. The
  // call is refused and p stays under the world root.
  p->SetParent(q);
  EXPECT_EQ(p->GetParent(), s.WorldRoot());
}

TEST(SceneHierarchy, MovingUnderAHiddenParentHidesAndMovingOutShows) {
  std::vector<std::string> j;
  Scene s;
  auto* hidden = s.Create<Object>("hidden");
  hidden->SetActive(false);
  auto* o = s.Create<Probe>("o", nullptr, &j);
  j.clear();
  // No call to SetActive is needed: a change of parent compares the active state before and after,
  // and raises a hook when it differs.
  o->SetParent(hidden, false);
  o->SetParent(s.WorldRoot(), false);
  EXPECT_EQ(j, (std::vector<std::string>{"o:OnDisable", "o:OnEnable"}));
}

TEST(SceneHierarchy, UIAnchorsKeepPiecesAtTheScreenEdgesAtAnyAspect) {
  struct Case { int w, h; float expectX; };
  // Canvas 1080 high; its width follows the aspect. A piece anchored at the right edge, 100 in.
  const Case cases[] = {{1920, 1080, 860}, {2400, 1080, 1100}, {1080, 1080, 440}};
  for (auto& c : cases) {
    Scene s;
    s.SetScreenSize(c.w, c.h);
    auto* o = s.Create<Object>("o", s.CanvasRoot());
    // The anchor is a fraction of the canvas, here the middle of the right edge, and localPosition
    // is the offset from it.
    o->uiAnchor = {1, 0.5f};
    o->localPosition = {-100, 0, 0};
    EXPECT_NEAR(s.CanvasSize().y, 1080, 1e-3);
    // The canvas origin is its centre, so the right edge is at half the width: for 2400 by 1080
    // that is 1200 - 100 = 1100.
    EXPECT_NEAR(o->GetPosition().x, c.expectX, 1e-3);
    Vec2 px = s.camera().CanvasToScreen(o->GetPosition().xy());
    // Screen pixels count from the left edge. The inset of 100 canvas units is scaled by the
    // height over 1080, so a 2400 wide screen gives 2300.
    EXPECT_NEAR(px.x, c.w - 100.0f * c.h / 1080.0f, 1e-2);
  }
}

TEST(SceneHierarchy, CanvasMatchBlendsBetweenWidthAndHeight) {
  Scene s;
  s.SetScreenSize(1080, 2160);
  // At 0 only the width counts: the scale is 1080 / 1920 = 0.5625, which makes the canvas 1920
  // wide.
  s.canvasMatch = 0;  // fit the reference width
  EXPECT_NEAR(s.CanvasSize().x, 1920, 1e-2);
  s.canvasMatch = 0.5f;
  // 2^lerp(log2(1080/1920), log2(2160/1080), 0.5) = sqrt(0.5625 * 2) = 1.0607
  EXPECT_NEAR(s.CanvasSize().y, 2160 / std::sqrt(0.5625f * 2.0f), 0.5);
}

TEST(SceneHierarchy, ExpandingCanvasIsAtLeastTheReferenceBothWays) {
  struct Case { int w, h; Vec2 canvas; };
  // The smaller of the two scales is used. For 1024 by 768 these are 1024 / 1920 = 0.533 and 768 /
  // 1080 = 0.711, so the width stays 1920 and the height becomes 768 / 0.533 = 1440.
  const Case cases[] = {
      {1280, 720, {1920, 1080}},   // the reference shape: as matching the height
      {1024, 768, {1920, 1440}},   // 4:3: the width is kept, the room is added above and below
      {2520, 1080, {2520, 1080}},  // 21:9: the height is kept
      {720, 1280, {1920, 3413.3f}},
  };
  for (auto& c : cases) {
    Scene s;
    s.canvasExpand = true;
    s.SetScreenSize(c.w, c.h);
    EXPECT_NEAR(s.CanvasSize().x, c.canvas.x, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.CanvasSize().y, c.canvas.y, 0.5f) << c.w << "x" << c.h;
    // The cached answer follows a change of mode.
    s.canvasExpand = false;
    EXPECT_NEAR(s.CanvasSize().y, 1080, 1e-3);
  }
}

TEST(Viewport, OnlyAWindowNarrowerThanTheLeastAspectIsLetterboxed) {
  struct Case { int w, h; float minAspect; ViewRect view; };
  // The band's height is the width divided by the least aspect: 720 / (4 / 3) = 540, leaving 740
  // pixels, 370 on each side. For 601 by 800 the height 450.75 is rounded to 451, and of the 349
  // left 174 go above and 175 below. For 1 by 5000 the height rounds to 1.
  const Case cases[] = {
      {1280, 720, 4.0f / 3, {0, 0, 1280, 720}},
      {1024, 768, 4.0f / 3, {0, 0, 1024, 768}},   // exactly 4:3: no bars
      {720, 1280, 4.0f / 3, {0, 370, 720, 540}},  // portrait: a 4:3 band in the middle
      {601, 800, 4.0f / 3, {0, 174, 601, 451}},   // the odd pixel of the bars goes below
      {720, 1280, 0, {0, 0, 720, 1280}},          // no least aspect: never
      {0, 0, 4.0f / 3, {0, 0, 1, 1}},             // a window of no size counts as one pixel
      {1, 5000, 4.0f / 3, {0, 2499, 1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Letterbox(c.w, c.h, c.minAspect), c.view) << c.w << "x" << c.h;
}

TEST(SceneLifecycle, HooksThatMoveOrMakeObjectsDuringDestructionLeaveNoDanglingLinks) {
  std::vector<std::string> j;
  // Changes the hierarchy while its own subtree is being destroyed, which a walk over live child
  // lists would not survive.
  struct Rescuer : Object {
    Object* keep = nullptr;
    void OnDestroy() override {
      keep->SetParent(GetScene().WorldRoot(), false);        // a doomed child moved out
      GetScene().Create<Object>("late", this);               // a new child of a doomed parent
    }
  };
  Scene s;
  auto* r = s.Create<Rescuer>("r");
  r->keep = s.Create<Probe>("kept", r, &j);
  s.Destroy(r);
  // The first frame carries out the destruction at its end; the second walks the scene afterwards
  // and would meet a link left behind.
  engtest::Frames(s, 2);
  // Every object under the world root is alive and the scene walks cleanly.
  for (Object* o : s.AllObjects()) EXPECT_FALSE(o->IsDestroyed()) << o->name;
  EXPECT_EQ(s.FindObject("late"), nullptr);
  // Moving out of the doomed parent does not save the child: it was marked together with the
  // parent. The object made during the hook goes too, so the count ends at 0.
  EXPECT_EQ(s.FindObject("kept"), nullptr);
  EXPECT_EQ(s.ObjectCount(), 0);
}

TEST(SceneLifecycle, OneFrameRunsItsPhasesInTheDocumentedOrder) {
  std::vector<std::string> j;
  struct Stepper : Probe {
    using Probe::Probe;
    void Update() override { Note("Update"); }
  };
  Scene s;
  auto* a = s.Create<Stepper>("a", nullptr, &j);
  auto* b = s.Create<Probe>("b", nullptr, &j);
  a->Add<CircleCollider>()->isTrigger = true;
  auto* button = s.Create<Object>("button", s.CanvasRoot());
  button->Add<Image>();
  button->Add<Button>()->AddListener([&] { j.push_back("click"); });
  // Gets the Start calls out of the way, so they do not appear in the frame under test.
  engtest::Frames(s, 1);
  // Arrange one of everything for the next frame.
  s.input().QueuePress(0, s.camera().CanvasToScreen({0, 0}));
  engtest::Frames(s, 1);
  // A click needs a press and then a release over the button. The press was taken in the frame
  // before, so the click falls in the frame under test; canvas (0, 0) is where the button stands.
  s.input().QueueRelease(0, s.camera().CanvasToScreen({0, 0}));
  auto cor = [&]() -> Routine {
    co_await NextFrame();
    j.push_back("routine");
    co_await EndOfFrame();
    j.push_back("endOfFrame");
  };
  a->StartRoutine(cor());
  s.tweens().DelayedCall(0, [&] { j.push_back("tween"); });
  b->Add<CircleCollider>();
  // Marked before the frame, so b gets no Update, and its new collider causes no Enter with a. Its
  // two hooks close the frame, after the end-of-frame routines.
  s.Destroy(b);
  j.clear();
  engtest::Frames(s, 1);
  EXPECT_EQ(j, (std::vector<std::string>{"click", "a:Update", "routine", "a:LateUpdate", "tween", "endOfFrame",
                                         "b:OnDisable", "b:OnDestroy"}));
  // Triggers sit between tweens and the end of the frame.
  auto* c = s.Create<Probe>("c", nullptr, &j);
  c->Add<CircleCollider>();
  s.tweens().DelayedCall(0, [&] { j.push_back("tween"); });
  auto eof = [&]() -> Routine {
    co_await EndOfFrame();
    j.push_back("endOfFrame");
  };
  a->StartRoutine(eof());
  engtest::Frames(s, 1);
  j.clear();
  s.tweens().DelayedCall(0, [&] { j.push_back("tween"); });
  // Moves c away for one frame, so that its return counts as a new contact and raises Enter again.
  c->localPosition = {5, 5, 0};
  engtest::Frames(s, 1);
  c->localPosition = {0, 0, 0};
  // A routine runs once, so the frame under test needs a new one.
  a->StartRoutine(eof());
  s.tweens().DelayedCall(0, [&] { j.push_back("tween"); });
  j.clear();
  engtest::Frames(s, 1);
  std::vector<std::string> order;
  // The journal also holds the Update and LateUpdate entries; only the phases whose order is in
  // question are kept.
  for (auto& l : j)
    if (l == "tween" || l == "endOfFrame" || l.find("Enter") != std::string::npos) order.push_back(l);
  // Both sides of the contact are told, and both before the end-of-frame routine goes on.
  EXPECT_EQ(order, (std::vector<std::string>{"tween", "a:Enter:c", "c:Enter:a", "endOfFrame"}));
}
