// A rebirth killed at any save: the game is stopped right after each write of the save file that the
// rebirth makes (from the confirm button to the reset), and each of those files is started again. Every
// start must end like the uninterrupted rebirth: done once, with the reset in place, and never lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RenameHook.h"
#include "game/core/GameManager.h"
#include "game/core/SaveFile.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageFlow.h"
#include "harness/Harness.h"

namespace purr {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A long run that has arrived at the last stage and confirmed nothing yet: a board, levelled upgrade
// cards, money, and one legend box left of the rebirth's four.
MyInfo AnnouncedRebirth() {
    MyInfo info;
    info.Version = kAppVersion;
    info.stage = 526;
    info.chapter = 19;
    info.rebirthCnt = 1;
    info.cash = 98765;
    info.star = 4321;
    info.diamond = 55;
    info.makeCash = 400;
    info.makeGrade = 9;
    info.fieldSlotCnt = 12;
    info.makeSlotCnt = 15;
    info.unlockedTypeCnt = 6;
    info.tutorial = 21;
    info.selectCats = {0, 4, 8, 12};
    info.enemyHpstr = "123456789012345678901234567890";
    info.bossHpstr = "99999999999999999999999999999999";
    for (int id = 24; id < 28; ++id) {
        info.cardDatas[static_cast<size_t>(id)].level = 5;
        info.cardDatas[static_cast<size_t>(id)].curCnt = 4;
        info.cardDatas[static_cast<size_t>(id)].maxCnt = 9;
    }
    info.slotDatas[0] = SlotData(0, 1, 4, 7);
    info.slotDatas[15] = SlotData(15, 1, 8, 11);
    info.isRebirth = 1;
    info.legendBoxCnt = 1;
    return info;
}

HarnessOptions StartFrom(const std::string& saveBytes) {
    HarnessOptions o;
    o.services.saveOnWorkerThread = false;  // every save is on disk when it returns
    o.prepare = [saveBytes](const std::filesystem::path& dir) {
        std::ofstream(dir / SaveFile::kFileName, std::ios::binary) << saveBytes;
    };
    return o;
}

// What a player does with what the start shows: confirms the rebirth panel and opens every box the
// box screen offers, draw by draw, then lets a few frames pass.
void FinishWhatIsShown(Harness& h) {
    GameManager& gm = h.gm();
    h.RunFrames(2);
    if (gm.stages().rebirthPanel->activeSelf()) gm.stages().rebirthPanel->OkBtnClick();
    for (int box = 0; box < 8; ++box) {
        h.RunFrames(2);
        BoxOpenPanel* p = gm.shop().boxOpenPanel;
        if (!p->activeSelf()) break;
        p->BoxBtnClick();
        for (int f = 0; f < 900 && p->step != BoxOpenPanel::Step::Summary; ++f) {
            if (p->step == BoxOpenPanel::Step::Showing) p->NextBtnClick();
            h.RunFrames(1);
        }
        p->EndBtnClick();
    }
    h.RunFrames(2);
}

// The record without the clock's stamps, which differ between launches.
MyInfo WithoutTimes(MyInfo info) {
    info.logOutTimes.clear();
    info.dayShopResetTime.clear();
    info.freeboxTime.clear();
    return info;
}

TEST(RebirthKill, EveryStartFromASaveOfTheRebirthEndsWithTheRebirthDone) {
    const MyInfo before = AnnouncedRebirth();
    std::string first;
    {
        MyInfo encoded = before;
        const auto dir = std::filesystem::temp_directory_path() / "purr-rebirth-kill-encode";
        std::filesystem::create_directories(dir);
        SaveFile::Save(encoded, dir / SaveFile::kFileName);
        first = Bytes(dir / SaveFile::kFileName);
        std::filesystem::remove_all(dir);
    }

    // The uninterrupted rebirth, with a copy of the save file at each of its writes.
    std::vector<std::string> saves;
    MyInfo done;
    {
        Harness h(StartFrom(first));
        h.RunFrames(2);
        ASSERT_TRUE(h.gm().stages().rebirthPanel->activeSelf());
        durability::afterRename = [&saves](const std::string& to) {
            if (std::filesystem::path(to).filename() == SaveFile::kFileName) saves.push_back(Bytes(to));
        };
        FinishWhatIsShown(h);
        durability::afterRename = nullptr;
        done = h.record();
    }
    ASSERT_EQ(done.rebirthCnt, before.rebirthCnt + 1);
    ASSERT_EQ(done.stage, 1);
    ASSERT_GE(saves.size(), 3u) << "the box's draws and the reset each save";

    for (size_t i = 0; i < saves.size(); ++i) {
        const auto killed = SaveFile::Decode(saves[i]);
        ASSERT_TRUE(killed) << "save " << i;
        Harness h(StartFrom(saves[i]));
        FinishWhatIsShown(h);
        const MyInfo& r = h.record();
        SCOPED_TRACE("started from save " + std::to_string(i + 1) + " of " + std::to_string(saves.size()));
        // The rebirth happened exactly once, and its reset is in place.
        EXPECT_EQ(r.isRebirth, 0);
        EXPECT_EQ(r.rebirthCnt, before.rebirthCnt + 1);
        EXPECT_EQ(r.legendBoxCnt, 0);
        EXPECT_EQ(r.stage, 1);
        EXPECT_EQ(r.chapter, 0);
        EXPECT_EQ(r.cash, 16);
        EXPECT_EQ(r.makeCash, 4);
        EXPECT_EQ(r.enemyHpstr, "20");
        EXPECT_EQ(r.fieldSlotCnt, 1);
        EXPECT_EQ(r.slotDatas, done.slotDatas);
        for (int id = 24; id < 28; ++id) EXPECT_EQ(r.cardDatas[static_cast<size_t>(id)], done.cardDatas[static_cast<size_t>(id)]);
        EXPECT_EQ(r.openItem.curcnt, r.openItem.maxcnt) << "every draw of the box was granted";
        // The 2000 diamonds came once: on top of what the killed file held, unless it already had them.
        const bool resetInFile = killed->rebirthCnt == done.rebirthCnt;
        if (resetInFile) {
            EXPECT_EQ(r.diamond, killed->diamond);
        } else {
            EXPECT_GE(r.diamond, killed->diamond + 2000);
        }
        // A file written after the box's last draw holds nothing random still to come: the start ends
        // with exactly the uninterrupted record.
        if (killed->openItem.curcnt >= killed->openItem.maxcnt && killed->legendBoxCnt == 0) {
            EXPECT_EQ(WithoutTimes(r), WithoutTimes(done));
        }
    }
}

}  // namespace
}  // namespace purr
