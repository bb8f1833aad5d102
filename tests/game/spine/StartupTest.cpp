// Start-up of the InGame scene: the first run, the early restart, the version repair, an unreadable
// save, the saves on pause, focus loss and quit, and the start language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

TEST(Startup, FirstRunWritesPreferencesAndASaveWithTheStartingAmounts) {
    Harness h;
    EXPECT_EQ(h.gm().recordSource, GameManager::RecordSource::FirstRun);
    EXPECT_EQ(h.app().ctx().prefs.GetInt("review", 99), 0);
    EXPECT_EQ(h.app().ctx().prefs.GetInt("language", 99), -1);
    ASSERT_TRUE(std::filesystem::exists(h.SavePath()));
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    // The starting amounts come from the scene settings (Scene/InGame.json).
    EXPECT_EQ(saved->star, h.gm().star);
    EXPECT_EQ(saved->diamond, h.gm().diamond);
    EXPECT_GT(h.gm().star, 0);
    EXPECT_EQ(saved->Version, kAppVersion);
    // After start-up the summon and merge chances follow cards 26 and 27 at level 1.
    EXPECT_EQ(h.record().makePercent, 12);
    EXPECT_EQ(h.record().unionPercent, 12);
    // The preferences reach their file, so the next launch sees them.
    h.Quit();
    eng::Prefs reread;
    reread.Open(h.dataDir() / "prefs.json");
    EXPECT_EQ(reread.GetInt("language", 99), -1);
}

struct EarlyCase {
    int stage;
    int rebirthCnt;
    bool restarts;
};

class EarlyRestart : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(EarlyRestart, OnlyAFirstPlayInsideTheFirstThreeStagesStartsAgain) {
    const EarlyCase c = GetParam();
    MyInfo info = SettledRecord();
    info.stage = c.stage;
    info.rebirthCnt = c.rebirthCnt;
    info.cash = 777;
    info.star = 5;
    HarnessOptions o;
    o.prepare = [&](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    EXPECT_EQ(h.gm().recordSource, GameManager::RecordSource::Loaded);
    if (c.restarts) {
        EXPECT_EQ(h.record().stage, 1);
        EXPECT_EQ(h.record().cash, MyInfo().cash);
        EXPECT_EQ(h.record().star, h.gm().star);
        EXPECT_EQ(h.record().diamond, h.gm().diamond);
    } else {
        EXPECT_EQ(h.record().stage, c.stage);
        EXPECT_EQ(h.record().cash, 777);
        EXPECT_EQ(h.record().star, 5);
        EXPECT_EQ(h.record().rebirthCnt, c.rebirthCnt);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyRestart,
                         ::testing::Values(EarlyCase{1, 0, true}, EarlyCase{3, 0, true},
                                           EarlyCase{4, 0, false}, EarlyCase{2, 1, false},
                                           EarlyCase{30, 0, false}));

TEST(Startup, RelaunchAtStageThreeStartsAgainButStageFourKeepsEverything) {
    Harness h;
    h.record().stage = 3;
    h.record().cash = 500;
    h.gm().SaveMyInfo();
    h.Relaunch();
    EXPECT_EQ(h.record().stage, 1);
    EXPECT_EQ(h.record().cash, MyInfo().cash);
    h.record().stage = 4;
    h.record().cash = 500;
    h.gm().SaveMyInfo();
    h.Relaunch();
    EXPECT_EQ(h.record().stage, 4);
    EXPECT_EQ(h.record().cash, 500);
}

TEST(Startup, ChangedVersionRepairsTheRecordRecomputesHitPointsAndSaves) {
    MyInfo info = SettledRecord();
    info.Version = "0.0.1-old";
    info.rebirthCnt = 2;
    info.stage = 1;
    info.enemyHpstr = "5";
    info.bossHpstr = "6";
    info.cardDatas[0].maxCnt = 99;
    HarnessOptions o;
    o.prepare = [&](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    const auto& inc = h.gm().hpIncrease;
    ASSERT_GE(inc.size(), 4u);
    BigInt normal = BigInt(160) * BigInt(inc[0]) / BigInt(inc[1]);
    BigInt boss = BigInt(2000) * BigInt(inc[2]) / BigInt(inc[3]);
    EXPECT_EQ(h.record().enemyHpstr, normal.ToString());
    EXPECT_EQ(h.record().bossHpstr, boss.ToString());
    EXPECT_EQ(h.gm().enemyHp, normal);
    EXPECT_EQ(h.gm().bossHp, boss);
    EXPECT_EQ(h.record().cardDatas[0].maxCnt, 5);
    EXPECT_EQ(h.record().Version, kAppVersion);
    // The repaired record is on disk at once.
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Version, kAppVersion);
    EXPECT_EQ(saved->enemyHpstr, normal.ToString());
}

TEST(Startup, SameVersionKeepsTheStoredHitPoints) {
    MyInfo info = SettledRecord();
    info.rebirthCnt = 2;
    info.enemyHpstr = "123456789012345678901234567890";
    HarnessOptions o;
    o.prepare = [&](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    EXPECT_EQ(h.record().enemyHpstr, "123456789012345678901234567890");
    EXPECT_EQ(h.gm().enemyHp.ToString(), "123456789012345678901234567890");
}

TEST(Startup, UnreadableSaveIsKeptAsideAndTheGameStartsAsOnAFirstRun) {
    HarnessOptions o;
    o.prepare = [](const std::filesystem::path& dir) {
        std::ofstream(dir / SaveFile::kFileName) << "this is not a save";
    };
    Harness h(o);
    EXPECT_EQ(h.gm().recordSource, GameManager::RecordSource::Recovered);
    ASSERT_FALSE(h.gm().keptAsideFile.empty());
    EXPECT_TRUE(std::filesystem::exists(h.gm().keptAsideFile));
    EXPECT_EQ(ReadBytes(h.gm().keptAsideFile), "this is not a save");
    EXPECT_FALSE(h.ErrorLines().empty());
    // A fresh, readable record replaced it.
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->star, h.gm().star);
    EXPECT_EQ(h.app().ctx().prefs.GetInt("language", 99), -1);
}

enum class Moment { Pause, Resume, FocusLost, Quit };

class SaveMoment : public ::testing::TestWithParam<Moment> {};

TEST_P(SaveMoment, WritesTheRecordInMemory) {
    HarnessOptions o;
    o.prepare = [](const std::filesystem::path& dir) { WriteRecord(dir, SettledRecord()); };
    Harness h(o);
    h.RunFrames(2);
    h.record().cash = 4242;
    ASSERT_NE(ReadRecord(h.dataDir())->cash, 4242);
    switch (GetParam()) {
        case Moment::Pause:
            h.platform().SetPaused(true);
            h.RunFrames(1);
            break;
        case Moment::Resume:
            h.platform().SetPaused(true);
            h.RunFrames(1);
            h.record().cash = 4242;
            h.platform().SetPaused(false);
            h.RunFrames(1);
            break;
        case Moment::FocusLost:
            h.platform().SetFocus(false);
            h.RunFrames(1);
            break;
        case Moment::Quit:
            h.Quit();
            break;
    }
    // On disk already: the system may stop the process right after any of these moments.
    auto saved = ReadRecordOnDiskNow(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cash, 4242);
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveMoment,
                         ::testing::Values(Moment::Pause, Moment::Resume, Moment::FocusLost, Moment::Quit));

TEST(Startup, FocusRegainedDoesNotSave) {
    HarnessOptions o;
    o.prepare = [](const std::filesystem::path& dir) { WriteRecord(dir, SettledRecord()); };
    Harness h(o);
    h.platform().SetFocus(false);
    h.RunFrames(1);
    h.record().cash = 31;
    h.platform().SetFocus(true);
    h.RunFrames(1);
    EXPECT_NE(ReadRecord(h.dataDir())->cash, 31);
}

TEST(Startup, TwoSavesWithoutChangeGiveIdenticalBytes) {
    Harness h;
    h.RunSeconds(1.5);  // past the return check of the start (it changes the day of a first run)
    h.gm().SaveMyInfo();
    std::string first = ReadBytes(h.SavePath());
    h.gm().SaveMyInfo();
    EXPECT_EQ(ReadBytes(h.SavePath()), first);
    // A pause saves the same record again: still the same bytes.
    h.platform().SetPaused(true);
    h.RunFrames(1);
    EXPECT_EQ(ReadBytes(h.SavePath()), first);
}

// The threads of this process, as the system lists them.
int ThreadCount() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// A build without threads (the browser tab) says so through the services: the game then starts no
// writer thread, and each save is whole on disk when SaveMyInfo returns, every time.
TEST(Startup, WithoutAWorkerThreadEverySaveIsOnDiskWhenTheCallReturns) {
    const int threadsBefore = ThreadCount();
    HarnessOptions o;
    o.services.saveOnWorkerThread = false;
    Harness h(o);
    for (int cash : {4321, 4322, 4323}) {
        h.record().cash = cash;
        h.gm().SaveMyInfo();
        auto onDisk = ReadRecordOnDiskNow(h.dataDir());
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->cash, cash);
    }
    h.RunSeconds(1.0);
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

TEST(Startup, StartLanguageIsLoadedAndStoredAsIfChosen) {
    HarnessOptions o;
    o.services.startLanguage = static_cast<int>(Language::Korean);
    Harness h(o);
    EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(Language::Korean));
    // Stored after the first-run path reset it, so the choice survives.
    EXPECT_EQ(h.app().ctx().prefs.GetInt("language", 99), static_cast<int>(Language::Korean));
    EXPECT_EQ(TextManager::Instance->GetOther(17), "예");
}

TEST(Startup, CameraKeepsItsWidthUpToTwoToOne) {
    struct Case {
        int w, h;
        float size;
    };
    for (Case c : {Case{1280, 720, 2.0f / (1280.0f / 720.0f) * 5.4f * 1.05f}, Case{2400, 1080, 5.67f},
                   Case{1440, 720, 2.0f / 2.0f * 5.4f * 1.05f}}) {
        HarnessOptions o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        Harness h(o);
        h.RunFrames(1);
        EXPECT_NEAR(h.scene().camera().orthographicSize, c.size, 1e-4) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace purr

namespace purr {
namespace {

// A settings file that is broken in one key, or not JSON at all: the game names the file and the key
// in an error line and still starts (with neutral values for what it could not read).
TEST(Startup, BrokenSceneSettingsAreReportedAndThePlayGoesOn) {
    struct Case {
        std::string text;
        std::string mustName;
    };
    for (const Case& c :
         {Case{R"({"star": "many", "diamond": 30})", "star"}, Case{"{ not json", "Scene/InGame.json"}}) {
        auto root = std::filesystem::temp_directory_path() / ("purr-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Scene");
        std::ofstream(root / "Scene" / "InGame.json") << c.text;
        {
            HarnessOptions o;
            o.contentRootsFirst = {root};
            Harness h(o);
            h.RunSeconds(1);
            bool named = false;
            for (auto& line : h.ErrorLines())
                named = named || (line.find("Scene/InGame.json") != std::string::npos &&
                                  line.find(c.mustName) != std::string::npos);
            EXPECT_TRUE(named) << c.text;
            EXPECT_EQ(h.record().star, 0);  // the neutral starting amount
            EXPECT_EQ(h.gm().hpIncrease.size(), 4u);
        }
        std::filesystem::remove_all(root);
    }
}

}  // namespace
}  // namespace purr
