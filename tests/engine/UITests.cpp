// Interface input through the app loop on the headless backend: hit-testing, clicks, groups,
// sliders, scroll views, the back key and touch phases.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/App.h"
#include "engine/Visuals.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

// Drives the interface the way a player does: the headless platform takes touches and keys,
// app.Frame() passes them to the scene, and the tests then read counters and component state.
// SetUp loads an empty scene, and MakeButton, Px and Tap build controls and place touches in
// canvas units. An event given to the platform has its effect in the next Frame. The last test
// feeds an Input object directly, without the app.
struct UIFixture : ::testing::Test {
  // Members are built in declaration order: platform takes dir, and app takes platform and wall,
  // so they must stay above it. The process id keeps test processes running side by side out of
  // each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("purr_ui_" + std::to_string(::getpid()));
  HeadlessPlatform platform{dir};
  FakeWallClock wall;
  App app{platform, wall, {}, 7};
  Scene* s = nullptr;

  void SetUp() override {
    app.RegisterScene("Test", [](Scene&) {});
    app.LoadScene("Test");
    s = app.CurrentScene();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The position is local to parent, or to the canvas root when none is given. The listener writes
  // through clicks in a later frame, so the counter must live as long as the button can be
  // clicked.
  Object* MakeButton(const std::string& name, Vec2 canvasPos, Vec2 size, int* clicks, Object* parent = nullptr) {
    auto* o = s->Create<Object>(name, parent ? parent : s->CanvasRoot());
    o->localPosition = canvasPos;
    o->Add<Image>()->size = size;
    o->Add<Button>()->AddListener([clicks] { ++*clicks; });
    return o;
  }
  Vec2 Px(Vec2 canvas) { return s->camera().CanvasToScreen(canvas); }
  // Press and release fall in separate frames, with no move between them even when the two points
  // differ.
  void Tap(Vec2 canvasDown, Vec2 canvasUp) {
    platform.Press(0, Px(canvasDown));
    app.Frame();
    platform.Release(0, Px(canvasUp));
    app.Frame();
  }
};

}  // namespace

TEST_F(UIFixture, AClickNeedsPressAndReleaseOnTheSameButton) {
  int clicks = 0, other = 0;
  MakeButton("ok", {0, 0}, {200, 100}, &clicks);
  MakeButton("cancel", {400, 0}, {200, 100}, &other);
  struct Case { Vec2 down, up; int expect; };
  const Case cases[] = {
      {{0, 0}, {90, 40}, 1},     // inside to inside
      {{0, 0}, {0, 300}, 0},     // dragged off before release
      {{0, 300}, {0, 0}, 0},     // began elsewhere
      {{0, 0}, {400, 0}, 0},     // released over another button
  };
  for (auto& c : cases) {
    clicks = 0;
    Tap(c.down, c.up);
    EXPECT_EQ(clicks, c.expect) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
  }
  EXPECT_EQ(other, 0);
}

TEST_F(UIFixture, TheTopmostControlTakesTheTouchAndGroupsCanLetItThrough) {
  int below = 0, above = 0;
  MakeButton("below", {0, 0}, {300, 300}, &below);
  // Made later at the same place, so it lies over the other button.
  Object* top = MakeButton("above", {0, 0}, {100, 100}, &above);
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  auto* g = top->Add<CanvasGroup>();
  g->blocksRaycasts = false;
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(below, 1);
  g->blocksRaycasts = true;
  g->interactable = false;  // still catches the touch, but does not click
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(UIFixture, NonInteractableOrHiddenButtonsDoNotClick) {
  int clicks = 0;
  Object* b = MakeButton("b", {0, 0}, {200, 100}, &clicks);
  b->Get<Button>()->interactable = false;
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 0);
  // Turned on again so that only the hiding can stop the next click.
  b->Get<Button>()->interactable = true;
  // Hidden while held down: the release clicks nothing.
  platform.Press(0, Px({0, 0}));
  app.Frame();
  EXPECT_TRUE(b->Get<Button>()->IsPressed());
  b->SetActive(false);
  platform.Release(0, Px({0, 0}));
  app.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->Get<Button>()->IsPressed());
}

TEST_F(UIFixture, PointerOverUIFollowsRaycastTargets) {
  auto* panel = s->Create<Object>("panel", s->CanvasRoot());
  panel->Add<Image>()->size = {400, 400};
  auto* deco = s->Create<Object>("deco", s->CanvasRoot());
  deco->localPosition = {600, 0, 0};
  deco->Add<Image>()->raycastTarget = false;
  EXPECT_TRUE(s->IsPointerOverUI(Px({150, -150})));
  EXPECT_FALSE(s->IsPointerOverUI(Px({600, 0})));
  EXPECT_FALSE(s->IsPointerOverUI(Px({0, 400})));
  // A touch that begins on the interface is marked as such for the game's own touch handling.
  platform.Press(3, Px({0, 0}));
  platform.Press(4, Px({0, 450}));
  app.Frame();
  // Looked up by the finger id given to Press, not by position in the touch list.
  EXPECT_TRUE(s->IsTouchOnUI(3));
  EXPECT_FALSE(s->IsTouchOnUI(4));
}

TEST_F(UIFixture, SliderFollowsTheFinger) {
  auto* o = s->Create<Object>("volume", s->CanvasRoot());
  o->Add<Image>()->size = {400, 40};
  auto* slider = o->Add<Slider>();
  std::vector<float> seen;
  slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  // The 400-wide slider runs from -200 to 200, so -100 gives (-100 + 200) / 400 = 0.25.
  platform.Press(0, Px({-100, 0}));
  app.Frame();
  EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-3);
  platform.Move(0, Px({500, 0}));  // past the end: clamped
  app.Frame();
  EXPECT_NEAR(slider->GetValue(), 1.0f, 1e-6);
  platform.Release(0, Px({500, 0}));
  app.Frame();
  // One report for the press and one for the move; releasing at the same value adds none.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UIFixture, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
  auto* view = s->Create<Object>("view", s->CanvasRoot());
  view->Add<Image>()->size = {400, 400};
  auto* sv = view->Add<ScrollView>();
  auto* content = s->Create<Object>("content", view);
  sv->content = content;
  sv->contentSize = {400, 1200};
  // The content is 800 taller than the view, so its y runs from -400 at normalized 1 to 400 at 0.
  sv->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content->localPosition.y, -400, 1e-3);
  int clicks = 0;
  MakeButton("item", {0, 300}, {300, 100}, &clicks, content);  // shown at canvas y -100
  Tap({0, -100}, {0, -100});
  EXPECT_EQ(clicks, 1);
  clicks = 0;
  platform.Press(0, Px({0, -100}));
  app.Frame();
  // 100 units of drag turn the press into a scroll: the content goes from -400 to about -300 and
  // the button's click is dropped.
  platform.Move(0, Px({0, 0}));
  app.Frame();
  platform.Release(0, Px({0, 0}));
  app.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->localPosition.y, -300, 1.0);
  EXPECT_LT(sv->GetNormalizedPosition().y, 1.0f);
  // Items scrolled out of the viewport cannot be touched.
  sv->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->localPosition.y, 400, 1e-3);
  // The item now sits at 300 + 400 = 700, far outside the view, whose edge is at 200.
  Tap({0, 700}, {0, 700});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UIFixture, BackKeyIsDownForOneFrame) {
  platform.BackKey();
  app.Frame();
  EXPECT_TRUE(s->input().backKeyDown);
  app.Frame();
  EXPECT_FALSE(s->input().backKeyDown);
}

TEST(InputPhases, APressAndReleaseInOneFrameStillShowBeganThenEnded) {
  Input in;
  in.QueuePress(1, {10, 10});
  in.QueueMove(1, {20, 10});
  in.QueueRelease(1, {30, 10});
  std::vector<TouchPhase> phases;
  // All three events are queued before the first frame; the spare frames show that nothing follows
  // Ended.
  for (int f = 0; f < 5; ++f) {
    in.BeginFrame();
    for (auto& t : in.Touches()) phases.push_back(t.phase);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
  // Moves in one frame merge, with the whole delta.
  in.QueuePress(2, {0, 0});
  in.BeginFrame();
  in.QueueMove(2, {5, 0});
  in.QueueMove(2, {9, 3});
  // The delta runs from the last frame's {0, 0} to {9, 3}, not from the move at {5, 0}.
  in.BeginFrame();
  ASSERT_EQ(in.GetTouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(9, 3));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

// A touch floor (a phone's finger): a touch near a small button goes to it; neighbours closer than
// the floor share the space at the middle; a touch on a control stays its own, a shade's included
// unless the small button lies on it; what covers a button keeps it out of reach, and
// keeps it from taking a touch from a button drawn on the cover.
TEST_F(UIFixture, ATouchFloorGrowsSmallButtonsTouchAreasWhereNothingElseIsTouched) {
  const float floor = 120;  // canvas units
  s->SetMinTouchSize(floor / s->camera().CanvasPerPixel());
  int small = 0, left = 0, right = 0, shade = 0, covered = 0, big = 0, onCover = 0;
  auto* shadeObj = MakeButton("shade", {0, 0}, {4000, 4000}, &shade);
  (void)shadeObj;
  MakeButton("small", {0, 0}, {40, 40}, &small);
  MakeButton("left", {-300, 300}, {40, 40}, &left);
  MakeButton("right", {-220, 300}, {40, 40}, &right);  // 80 apart: closer than the floor
  MakeButton("big", {300, -300}, {200, 200}, &big);
  MakeButton("covered", {300, 300}, {40, 40}, &covered);
  auto* cover = s->Create<Object>("cover", s->CanvasRoot());
  cover->localPosition = {300, 300};
  cover->Add<Image>()->size = {400, 400};
  MakeButton("onCover", {410, 300}, {40, 40}, &onCover);  // on the cover, beside the covered one
  struct Case {
    const char* what;
    Vec2 at;
    int* expect;
  };
  const Case cases[] = {
      {"on the small button", {0, 0}, &small},
      {"beside it, within the floor", {55, 0}, &small},
      {"at a corner of the floor", {-58, 58}, &small},
      {"past the floor: the shade", {65, 0}, &shade},
      {"nearer the left one", {-265, 300}, &left},
      {"nearer the right one", {-255, 300}, &right},
      {"beside the big button, outside it", {300, -405}, &shade},
      {"beside a covered button: the cover", {340, 300}, nullptr},
      {"nearer the covered one, within the floor of one on the cover", {352, 300}, &onCover},
  };
  for (const Case& c : cases) {
    small = left = right = shade = covered = big = onCover = 0;
    Tap(c.at, c.at);
    for (int* counter : {&small, &left, &right, &shade, &covered, &big, &onCover})
      EXPECT_EQ(*counter, counter == c.expect ? 1 : 0) << c.what;
  }
  // Without the floor each button takes only its own rectangle.
  s->SetMinTouchSize(0);
  small = shade = 0;
  Tap({55, 0}, {55, 0});
  EXPECT_EQ(small, 0);
  EXPECT_EQ(shade, 1);
}
