// Services: preferences, resources, random numbers, camera conversions, dates and safe links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <sys/stat.h>

#include "EngineTestSupport.h"
#include "engine/Camera.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// A folder for one test, removed with everything in it at the end of the scope. Two of these must
// not be alive at once in the same test, as they would share one path.
struct TempDir {
  // The process id keeps parallel runs apart and the test's name keeps tests apart.
  // current_test_info is null outside a running test, so build this only in a test body.
  fs::path path = fs::temp_directory_path() / ("purr_eng_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};
// Makes the missing parent folders first. The temporary stream is closed at the end of its
// statement, so the file is complete on disk when this returns.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

TEST(Prefs, SavedValuesComeBackInANewStore) {
  TempDir d;
  auto file = d.path / "prefs.json";
  {
    Prefs p;
    // False means that nothing was loaded; the store can still be filled, and it remembers the
    // path for Save.
    EXPECT_FALSE(p.Open(file));  // first run: no file
    p.SetInt("language", 1);
    p.SetInt("BG", -3);
    p.SetInt("gone", 5);
    p.DeleteKey("gone");
    ASSERT_TRUE(p.Save());
  }
  Prefs q;
  ASSERT_TRUE(q.Open(file));
  EXPECT_EQ(q.GetInt("language", -1), 1);
  EXPECT_EQ(q.GetInt("BG"), -3);
  EXPECT_FALSE(q.HasKey("gone"));
  // A deleted key is not written to the file, so the caller's default comes back, not the old 5
  // and not 0.
  EXPECT_EQ(q.GetInt("gone", 42), 42);
  // Nothing but the file itself is left in the folder (no temporary).
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator{}), 1);
}

TEST(Prefs, AnUnreadableFileStartsEmptyWithAnErrorLine) {
  TempDir d;
  auto file = d.path / "prefs.json";
  Write(file, "{ \"language\": 1, ");  // cut short
  std::vector<std::string> errors;
  // Collects error lines only, so messages of other levels do not upset the count.
  int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
    if (l == LogLevel::Error) errors.push_back(s);
  });
  engtest::QuietLog quiet;
  Prefs p;
  EXPECT_FALSE(p.Open(file));
  Log::RemoveSink(sink);
  EXPECT_FALSE(p.HasKey("language"));
  EXPECT_EQ(errors.size(), 1u);
  // Values of the wrong kind are skipped, the rest are kept.
  Write(file, R"({"a": 3, "b": "x", "c": 2.5, "d": 99999999999})");
  // The same store is opened again after a failure. Only "a" fits an int: "b" is text, "c" has a
  // fraction, and "d" is above 2147483647, the largest 32-bit int.
  ASSERT_TRUE(p.Open(file));
  EXPECT_EQ(p.GetInt("a"), 3);
  EXPECT_FALSE(p.HasKey("b"));
  EXPECT_FALSE(p.HasKey("c"));
  EXPECT_FALSE(p.HasKey("d"));
}

TEST(Prefs, ReadingAndWritingFailuresNameTheirReason) {
  TempDir d;
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
    if (l == LogLevel::Error) errors.push_back(s);
  });
  engtest::QuietLog quiet;
  // Nested past the limit: refused before the parse, not a crash.
  auto deep = d.path / "deep.json";
  // A parser that calls itself for each level could run out of stack on 30000 open brackets, and
  // that cannot be caught, so the depth has to be checked first.
  Write(deep, "{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}");
  Prefs p;
  EXPECT_FALSE(p.Open(deep));
  // A folder that cannot exist (a file stands where it should be): the line says why.
  Write(d.path / "plain", "x");
  Prefs q;
  // The parent of this path is a plain file, so nothing can be there. Open treats it like a first
  // run and logs nothing: the second error line comes from Save.
  q.Open(d.path / "plain" / "prefs.json");
  q.SetInt("language", 2);
  EXPECT_FALSE(q.Save());
  Log::RemoveSink(sink);
  // Stops the test if a line is missing, as the checks below index the vector.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("nested deeper than 64 levels"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("cannot create"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("Not a directory"), std::string::npos) << errors[1];
}

// What stands at the preferences' path may be anything: only a small regular file is read, and nothing
// else blocks the start, grows the game's memory or is read whole.
TEST(Prefs, OnlyASmallRegularFileIsRead) {
  struct Case {
    const char* what;
    // Puts the unusual thing at the given path, inside a fresh folder for each case.
    std::function<void(const fs::path&)> make;
  };
  // A plain open for reading waits on a FIFO until a writer comes, and /dev/zero never reaches an
  // end of file, so the kind of file must be known before anything is read. The oversized file is
  // padded with spaces, which JSON allows, so only its size can be the reason for refusing it.
  const std::vector<Case> cases = {
      {"a FIFO with no writer", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
      {"a file past the limit",
       [](const fs::path& f) {
         Write(f, "{\"language\": 1" + std::string(kPrefsMaxBytes, ' ') + "}");
       }},
  };
  engtest::QuietLog quiet;
  for (const auto& c : cases) {
    TempDir d;
    auto file = d.path / "prefs.json";
    c.make(file);
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel l, const std::string& s) {
      if (l == LogLevel::Error) errors.push_back(s);
    });
    Prefs p;
    EXPECT_FALSE(p.Open(file)) << c.what;
    Log::RemoveSink(sink);
    EXPECT_FALSE(p.HasKey("language")) << c.what;
    ASSERT_EQ(errors.size(), 1u) << c.what;
    // The line names the path, so a player's log shows which file was left out.
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << c.what << ": " << errors[0];
  }
  // Just under the limit is an ordinary store.
  TempDir d;
  // The text around the padding is 15 characters, so the file is 5 bytes below the limit.
  Write(d.path / "prefs.json", "{\"language\": 1" + std::string(kPrefsMaxBytes - 20, ' ') + "}");
  Prefs p;
  ASSERT_TRUE(p.Open(d.path / "prefs.json"));
  EXPECT_EQ(p.GetInt("language"), 1);
}

TEST(Resources, RootsAreTriedInOrderAndExtensionsAreOptional) {
  TempDir d;
  Write(d.path / "gen/Text/English.json", "generated");
  Write(d.path / "src/Text/English.json", "source");
  Write(d.path / "src/Map/1.json", "map one");
  // The order of the list is the priority: English.json is in both roots and the first one wins.
  Resources r({d.path / "gen", d.path / "src"});
  EXPECT_EQ(r.ReadText("Text/English.json"), "generated");
  // The name has no extension and the first root has no such file, so both the added ".json" and
  // the second root are needed to find it.
  EXPECT_EQ(r.ReadText("Map/1"), "map one");
  EXPECT_FALSE(r.ReadText("Map/2").has_value());
  EXPECT_TRUE(r.Exists("Map/1.json"));
}

TEST(Resources, PathsThatLeaveTheRootsAreRefused) {
  TempDir d;
  Write(d.path / "secret.txt", "secret");
  Write(d.path / "assets/ok.txt", "ok");
  Resources r({d.path / "assets"});
  engtest::QuietLog quiet;
  // Steps up at the start and in the middle, an absolute path, an empty one, and a step up written
  // with a backslash. The file really exists just above the root, so a plain join of the paths
  // would read it.
  for (std::string bad : std::vector<std::string>{"../secret.txt", "Text/../../secret.txt", (d.path / "secret.txt").string(), std::string(),
                          std::string("..\\secret.txt")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(r.ReadText(bad).has_value());
  }
  // Shows that the root itself works, so the refusals above do not come from a store that finds
  // nothing.
  EXPECT_EQ(r.ReadText("ok.txt"), "ok");
}

TEST(Random, IntRangeGivesAToBMinusOneAndFloatRangeStaysInside) {
  Random r(12345);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) {
    // The upper end is left out for ints, so this gives 2, 3 or 4.
    int v = r.Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 4);
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 3u);
  // About 2000 draws of each are expected from 6000. The seed is fixed, so the counts are the same
  // on each run.
  for (auto& [v, n] : seen) EXPECT_GT(n, 1700) << v;  // roughly uniform
  EXPECT_EQ(r.Range(7, 7), 7);
  // An empty or reversed range gives its first argument instead of failing.
  EXPECT_EQ(r.Range(7, 3), 7);
  EXPECT_EQ(r.Range(-3, -2), -3);
  for (int i = 0; i < 1000; ++i) {
    // Unlike the int form, the float form may return its upper end.
    float f = r.Range(-0.5f, 0.5f);
    ASSERT_GE(f, -0.5f);
    ASSERT_LE(f, 0.5f);
  }
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  Random a(99), b(5);
  // Seeding replaces the whole state, so nothing of the first seed 5 is left.
  b.Seed(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  // Fixed values for this seed: replays and recorded tests rely on the mapping never changing, on
  // any standard library.
  Random c(1);
  std::vector<int> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(c.Range(0, 1000));
  EXPECT_EQ(draws, (std::vector<int>{845, 139, 124, 368, 263}));
  // The sixth draw of the same generator: the value holds only after the five ints above.
  EXPECT_NEAR(c.Range(0.0f, 1.0f), 0.128124f, 1e-6);
}

TEST(Camera, ScreenAndWorldConvertBothWays) {
  Camera cam;
  cam.screenWidth = 1280;
  cam.screenHeight = 720;
  cam.orthographicSize = 5;
  cam.position = {1, 2, -10};
  EXPECT_EQ(cam.WorldToScreen({1, 2, 0}), Vec2(640, 360));
  // The camera is at height 2 and sees 5 units up, so 7 is the top edge, which is row 0 because
  // screen y grows downwards.
  Vec2 top = cam.WorldToScreen({1, 7, 0});
  EXPECT_NEAR(top.y, 0, 1e-4);  // orthographic size is the half height
  Vec3 w = cam.ScreenToWorld({1280, 720});
  // Half the width is the half height times the aspect, 5 * 16 / 9 = 8.89, so the right edge is at
  // 9.89 and the bottom edge at 2 - 5 = -3.
  EXPECT_NEAR(w.x, 1 + 5 * 16.0f / 9, 1e-4);
  EXPECT_NEAR(w.y, -3, 1e-4);
  Vec2 back = cam.WorldToScreen(cam.ScreenToWorld({123, 456}));
  EXPECT_NEAR(back.x, 123, 1e-3);
  EXPECT_NEAR(back.y, 456, 1e-3);
  cam.canvasSize = {1920, 1080};
  // Canvas y grows upwards from the centre, so (960, -540) is the lower right corner and lands on
  // the last pixel corner of the screen.
  EXPECT_EQ(cam.CanvasToScreen({960, -540}), Vec2(1280, 720));
  Vec2 c = cam.ScreenToCanvas({0, 0});
  EXPECT_NEAR(c.x, -960, 1e-3);
  EXPECT_NEAR(c.y, 540, 1e-3);
}

TEST(Camera, ShakeMovesTheViewWithinItsStrengthAndReturnsToRest) {
  Camera cam;
  cam.position = {3, 4, 0};
  Random r(3);
  cam.Shake(0.5f, 0.2f);
  bool moved = false;
  // Twenty frames are a third of a second, still inside the shake of half a second.
  for (int i = 0; i < 20; ++i) {
    cam.UpdateShake(1.0f / 60, r);
    Vec2 off = cam.ShakeOffset();
    EXPECT_LE(off.Length(), 0.2f + 1e-5);
    moved = moved || off.Length() > 0;
  }
  EXPECT_TRUE(moved);
  // Twenty more make two thirds of a second, past its end. The offset must then be exactly zero,
  // as the next check compares without a tolerance.
  for (int i = 0; i < 20; ++i) cam.UpdateShake(1.0f / 60, r);
  EXPECT_FALSE(cam.IsShaking());
  EXPECT_EQ(cam.ViewPosition(), Vec3(3, 4, 0));
}

TEST(DateTime, SecondsRoundTripAcrossMonthsLeapDaysAndYears) {
  struct Case { DateTime t; int64_t addSeconds; DateTime expect; };
  // Thirty seconds before midnight plus 60 crosses a month's end: into 29 February in the leap
  // year 2024, into 1 March in 2023. The last case goes backwards across midnight.
  const Case cases[] = {
      {{2024, 2, 28, 23, 59, 30}, 60, {2024, 2, 29, 0, 0, 30}},
      {{2023, 2, 28, 23, 59, 30}, 60, {2023, 3, 1, 0, 0, 30}},
      {{2024, 12, 31, 23, 0, 0}, 3600, {2025, 1, 1, 0, 0, 0}},
      {{1995, 9, 21, 0, 0, 0}, -1, {1995, 9, 20, 23, 59, 59}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.t.AddSeconds(c.addSeconds), c.expect);
    EXPECT_EQ(DateTime::FromSeconds(c.t.ToSeconds()), c.t);
  }
  // Seconds count from the start of 1970, so the second day begins at 24 * 3600 = 86400.
  EXPECT_EQ((DateTime{1970, 1, 2}).ToSeconds(), 86400);
  FakeWallClock clock({2024, 1, 1, 12, 0, 0, 900});
  clock.AdvanceMilliseconds(250);
  // 900 + 250 = 1150 milliseconds, which carry one second and leave 150.
  EXPECT_EQ(clock.Now(), (DateTime{2024, 1, 1, 12, 0, 1, 150}));
}

TEST(ExternalLinks, OnlyPlainHttpsLinksAreSafe) {
  struct Case { const char* url; bool safe; };
  // Three kinds of refusal: a scheme other than https, whatever its letter case; a space, quote or
  // semicolon in the rest of the link; and https with no host after it.
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.game", true},
      {"http://example.com", false},  // unencrypted: could be changed on the way
      {"HTTP://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"; rm -rf ~", false},
      {"https://", false},
      {"market://details?id=x", false},
  };
  for (auto& c : cases) EXPECT_EQ(IsSafeExternalUrl(c.url), c.safe) << c.url;
}
