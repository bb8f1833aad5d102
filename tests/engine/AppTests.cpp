// The app loop on the headless backend: scene loading, app events, records, and the draw list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/App.h"
#include "engine/DrawList.h"
#include "engine/Visuals.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;
using engtest::Probe;

namespace {
// An app on the headless platform with two scenes whose probes write to one shared journal.
// Members are built in the order declared, so `dir` must come before `platform`, and `platform`
// and `wall` before `app`. The process id and test name in the folder keep tests that run at the
// same time from sharing preferences.
struct AppFixture : ::testing::Test {
  std::vector<std::string> journal;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("purr_app_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  HeadlessPlatform platform{dir};
  FakeWallClock wall;
  std::unique_ptr<App> app = std::make_unique<App>(platform, wall, std::vector<std::filesystem::path>{}, 7);
  void SetUp() override {
    app->RegisterScene("Title", [this](Scene& s) { s.Create<Probe>("title", nullptr, &journal); });
    app->RegisterScene("InGame", [this](Scene& s) { s.Create<Probe>("game", nullptr, &journal); });
  }
  // The app goes first, while the platform, the journal its probes write to and the folder still
  // exist. A test that has already reset the app is fine, as resetting an empty pointer does
  // nothing.
  void TearDown() override {
    app.reset();
    std::filesystem::remove_all(dir);
  }
};
}  // namespace

// Without `allowSceneActivation` a load stops at 0.9 however many frames pass, and the old scene
// stays current. Once the flag is set, a single frame makes the switch.
TEST_F(AppFixture, ABackgroundLoadWaitsForActivationThenReplacesTheScene) {
  ASSERT_TRUE(app->LoadScene("Title"));
  auto load = app->LoadSceneAsync("InGame");
  ASSERT_TRUE(load);
  app->RunFrames(5);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(app->CurrentScene()->name, "Title");
  load->allowSceneActivation = true;
  app->Frame();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(app->CurrentScene()->name, "InGame");
  // The title's objects were destroyed properly; the game's run from the next frame.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "title:OnDestroy"), journal.end());
  app->Frame();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "game:Update"), journal.end());
  engtest::QuietLog quiet;
  // An unregistered name gives a null handle here and false from the direct load, so callers must
  // check before they use the handle.
  EXPECT_EQ(app->LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(app->LoadScene("Nowhere"));
}

TEST_F(AppFixture, ASceneOfStepsBuildsOneStepPerFrameInTheBackgroundAndAllAtOnceDirectly) {
  std::vector<std::string> built;
  // Each step notes its name in `built` and creates an object of that name, so both the order of
  // the steps and the content of the finished scene can be checked. The reference to `built` means
  // it must outlive every load of the scene.
  auto step = [&](const char* name) {
    return App::SceneStep{name, [&built, name](Scene& s) {
                            built.push_back(name);
                            s.Create<Object>(name);
                          }};
  };
  // Six steps: 0.9 × 6 / 6 is not exactly 0.9 in floats, and the last step must still read 0.9.
  app->RegisterSceneSteps("Stepped", {step("a"), step("b"), step("c"), step("d"), step("e"), step("f")});
  ASSERT_TRUE(app->LoadScene("Title"));
  auto load = app->LoadSceneAsync("Stepped");
  // Each of the six steps adds 0.9 / 6 = 0.15. The seventh frame has no step left to run, so
  // progress and step name stay as they were while the load waits for activation.
  const float expected[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 0.9f};
  const char* names[] = {"a", "b", "c", "d", "e", "f", "f"};
  for (int i = 0; i < 7; ++i) {
    app->Frame();
    EXPECT_FLOAT_EQ(load->progress, expected[i]) << i;
    EXPECT_EQ(load->step, names[i]) << i;
  }
  // An exact comparison, unlike the tolerant one in the loop: a caller may test for `0.9f` itself.
  EXPECT_EQ(load->progress, 0.9f);
  EXPECT_EQ(built, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(app->CurrentScene()->name, "Title");
  load->allowSceneActivation = true;
  app->Frame();
  ASSERT_EQ(app->CurrentScene()->name, "Stepped");
  EXPECT_NE(app->CurrentScene()->FindObject("f"), nullptr);

  // A direct load of the scene that is already current builds it again, with all six steps done by
  // the end of one frame.
  built.clear();
  app->LoadScene("Stepped");
  app->Frame();
  EXPECT_EQ(built, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

// The budget limits how many steps a frame starts, not how long one step may take: a frame always
// runs at least one pending step, so a load cannot stall.
TEST_F(AppFixture, ABackgroundLoadWithABudgetRunsStepsWhileTheyFitInIt) {
  std::vector<std::string> built;
  auto step = [&](const char* name, int sleepMs) {
    return App::SceneStep{name, [&built, name, sleepMs](Scene&) {
                            if (sleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
                            built.push_back(name);
                          }};
  };
  app->RegisterSceneSteps("Quick", {step("a", 0), step("b", 0), step("c", 0)});
  // Two steps, so that the first alone reads 0.9 / 2 = 0.45. Each sleeps 3 ms, far longer than the
  // tiny budget set for them below.
  app->RegisterSceneSteps("Slow", {step("x", 3), step("y", 3)});
  ASSERT_TRUE(app->LoadScene("Title"));

  // Steps far inside the budget all run in the first frame, which already reads 0.9.
  app->SetBackgroundLoadBudget(60);
  auto quick = app->LoadSceneAsync("Quick");
  app->Frame();
  EXPECT_EQ(built, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(quick->progress, 0.9f);
  EXPECT_EQ(quick->step, "c");

  // A step that alone outlasts the budget still runs, one per frame.
  built.clear();
  app->SetBackgroundLoadBudget(0.001);
  // `Quick` was never allowed to activate, so this load begins while that one still waits at 0.9.
  // The next frame must work on `Slow` all the same.
  auto slow = app->LoadSceneAsync("Slow");
  app->Frame();
  EXPECT_EQ(built, (std::vector<std::string>{"x"}));
  EXPECT_FLOAT_EQ(slow->progress, 0.45f);
  app->Frame();
  EXPECT_EQ(built, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(slow->progress, 0.9f);
}

// Preferences changed in memory must be on disk after the frame that handles a pause, and again
// after the frame that handles a loss of focus and a quit.
TEST_F(AppFixture, PauseFocusAndQuitReachObjectsAndSaveThePreferences) {
  app->LoadScene("InGame");
  app->Frame();
  app->ctx().prefs.SetInt("review", 1);
  platform.SetPaused(true);
  app->Frame();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "game:Pause"), journal.end());
  {
    // A separate `Prefs` opened on the file, because the app's own would return 1 even if nothing
    // had been written.
    Prefs check;
    check.Open(dir / "prefs.json");
    EXPECT_EQ(check.GetInt("review"), 1);
  }
  app->ctx().prefs.SetInt("review", 2);
  // Both events are raised before one frame, which must deliver each of them. The new value 2
  // shows that the file was written again, though not which of the two events caused it.
  platform.SetFocus(false);
  platform.RequestQuit();
  app->Frame();
  EXPECT_TRUE(app->QuitRequested());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "game:Quit"), 1);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "game:Blur"), journal.end());
  Prefs check;
  check.Open(dir / "prefs.json");
  EXPECT_EQ(check.GetInt("review"), 2);
  // The next app starts with the stored preferences.
  app.reset();
  HeadlessPlatform again(dir);
  App second(again, wall, {}, 7);
  EXPECT_EQ(second.ctx().prefs.GetInt("review"), 2);
}

// Records carry the number of frames completed when they were made: the first sound follows two
// frames and gets 2, the log line follows a third and gets 3.
TEST_F(AppFixture, HeadlessRecordsSoundsLogLinesAndLinksWithTheirFrames) {
  app->LoadScene("InGame");
  app->RunFrames(2);
  platform.Audio().PlayClip("Button", 0.8f);
  app->Frame();
  Log::Info("stage 12");
  // Until names are set, any clip is accepted, so the first `Button` was recorded. From here on
  // only listed clips are, which leaves two records from three calls.
  platform.SetClipNames({"Merge"});
  platform.Audio().PlayClip("Button", 1);  // no such clip now: nothing plays
  platform.Audio().PlayClip("Merge", 3);   // volume clamps to 1
  ASSERT_EQ(platform.Sounds().size(), 2u);
  EXPECT_EQ(platform.Sounds()[0].name, "Button");
  EXPECT_EQ(platform.Sounds()[0].frame, 2u);
  EXPECT_FLOAT_EQ(platform.Sounds()[1].volume, 1.0f);
  EXPECT_EQ(platform.CountSound("Merge"), 1);
  EXPECT_TRUE(platform.HasLogLine("stage 12"));
  EXPECT_EQ(platform.LogLines().back().frame, 3u);
  engtest::QuietLog quiet;
  EXPECT_TRUE(platform.OpenURL("https://example.com/app"));
  // A link that is not a web address is refused and also stays out of the list of opened ones.
  EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
  EXPECT_EQ(platform.OpenedUrls(), (std::vector<std::string>{"https://example.com/app"}));
  // A headless frame advances the clock by a fixed 1/60 s, so three frames give 0.05 s however
  // fast the test runs.
  EXPECT_NEAR(app->ctx().clock.realtime, 3.0 / 60, 1e-9);
}

TEST(DrawList, WorldBySortingOrderThenInterfaceInHierarchyOrderWithGroupAlphaAndFills) {
  Scene s;
  s.SetScreenSize(1280, 720);
  auto* back = s.Create<Object>("back");
  back->Add<Sprite>()->sortingOrder = -1;
  auto* front = s.Create<Object>("front");
  front->Add<Sprite>()->sortingOrder = 5;
  // Created last of the three but expected between them: its default sorting order of 0 falls
  // between -1 and 5.
  auto* mid = s.Create<Object>("mid");
  mid->Add<Sprite>();
  auto* panel = s.Create<Object>("panel", s.CanvasRoot());
  // The panel has nothing to draw and yields no item of its own; its alpha shows up only in the
  // child's colour.
  panel->Add<CanvasGroup>()->alpha = 0.5f;
  auto* bar = s.Create<Object>("bar", panel);
  auto* img = bar->Add<Image>();
  img->size = {200, 20};
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 0.25f;
  // Neither this image, with a fill of zero, nor the inactive label below may produce a draw item.
  auto* empty = s.Create<Object>("empty", s.CanvasRoot());
  auto* none = empty->Add<Image>();
  none->fillMethod = FillMethod::Radial;
  none->fillAmount = 0;
  auto* hiddenLabel = s.Create<Object>("label", s.CanvasRoot());
  hiddenLabel->Add<Label>()->SetText("hi");
  hiddenLabel->SetActive(false);

  auto list = BuildDrawList(s);
  std::vector<std::string> names;
  for (auto& it : list) names.push_back(it.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"back", "mid", "front", "bar"}));
  const DrawItem& b = list.back();
  EXPECT_TRUE(b.ui);
  EXPECT_FLOAT_EQ(b.color.a, 0.5f);
  // The 200 wide image spans -100 to 100 around its centre, and a quarter of it is 50, so the
  // right edge moves to -50. The texture rectangle is cut by the same share, which crops the
  // picture instead of squeezing it.
  EXPECT_FLOAT_EQ(b.localRect.max.x, -100 + 50);
  EXPECT_FLOAT_EQ(b.uvRect.max.x, 0.25f);
  // The canvas centre is the screen centre; a world unit is 720 / (2 × 5) pixels.
  Vec2 c = b.toScreen.Apply({0, 0});
  EXPECT_NEAR(c.x, 640, 1e-3);
  EXPECT_NEAR(c.y, 360, 1e-3);
  EXPECT_NEAR(list[0].toScreen.Apply({1, 0}).x - list[0].toScreen.Apply({0, 0}).x, 72, 1e-3);
}

// With y pointing up, the 2 × 2 rectangle runs from -1 to 1. The polygon starts at the centre,
// goes to the top middle (0, 1) and ends a quarter turn later at (1, 0).
TEST(DrawList, RadialFillPolygonFollowsTheRectangleClockwiseFromTheTop) {
  DrawItem it;
  it.size = {2, 2};
  it.fillMethod = FillMethod::Radial;
  it.fillAmount = 0.25f;
  auto poly = FillPolygon(it);
  ASSERT_GE(poly.size(), 3u);
  EXPECT_EQ(poly.front(), Vec2(0, 0));
  EXPECT_NEAR(poly[1].x, 0, 1e-5);
  EXPECT_NEAR(poly[1].y, 1, 1e-5);  // starts at the top
  EXPECT_NEAR(poly.back().x, 1, 1e-5);
  EXPECT_NEAR(poly.back().y, 0, 1e-4);  // a quarter ends at the right
  // The corner (1, 1) must be a point of its own. Without it the quarter would be a triangle of
  // area 0.5 instead of a square of area 1, a quarter of the full 4.
  bool corner = std::any_of(poly.begin(), poly.end(), [](Vec2 p) { return std::abs(p.x - 1) < 1e-5 && std::abs(p.y - 1) < 1e-5; });
  EXPECT_TRUE(corner);
}

TEST_F(AppFixture, HeadlessKeepsTheDrawListOnlyWhenAsked) {
  app->RegisterScene("Shapes", [](Scene& s) { s.Create<Object>("dot")->Add<Sprite>(); });
  app->LoadScene("Shapes");
  app->Frame();
  EXPECT_TRUE(platform.LastDrawList().empty());
  // Takes effect with the next frame drawn; the list of the frame before is not recovered.
  platform.SetKeepDrawList(true);
  app->Frame();
  ASSERT_EQ(platform.LastDrawList().size(), 1u);
  EXPECT_EQ(platform.LastDrawList()[0].object->name, "dot");
}
