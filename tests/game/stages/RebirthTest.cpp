// Rebirth on the real scene: the panel at the last stage, the legend boxes, the reset field by field,
// the resume at start-up, and the enemies' hit points after one and two rebirths.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Visuals.h"
#include "game/combat/CatSlot.h"
#include "game/board/Board.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/spine/SpineTestUtil.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// A long run just before the last stage: a board, levelled upgrade cards, money and boxes.
MyInfo LateRecord() {
    MyInfo info = SettledRecord();
    info.stage = 525;
    info.chapter = 19;
    info.cash = 98765;
    info.star = 4321;
    info.diamond = 55;
    info.makeCash = 400;
    info.makeGrade = 9;
    info.dropCash = 101;
    info.bossDropCash = 2030;
    info.fieldSlotCnt = 12;
    info.makeSlotCnt = 13;  // nine and one a level of the make-slot card (level 5 below)
    info.unlockedTypeCnt = 6;
    info.selectCats = {0, 4, 8, 12};
    for (int kind : info.selectCats) info.cardDatas[static_cast<size_t>(kind)].curCnt = 1;
    info.goldBoxCnt = 2;
    info.enemyHpstr = "123456789012345678901234567890";
    info.bossHpstr = "99999999999999999999999999999999";
    info.stageDescs = {3, 1, 2, 5, 6};
    info.cardDatas[5].level = 7;
    info.cardDatas[5].curCnt = 3;
    for (int id = 24; id < 28; ++id) {
        info.cardDatas[static_cast<size_t>(id)].level = 5;
        info.cardDatas[static_cast<size_t>(id)].curCnt = 4;
        info.cardDatas[static_cast<size_t>(id)].maxCnt = 9;
    }
    info.slotDatas[0] = SlotData(0, 1, 4, 7);
    info.slotDatas[15] = SlotData(15, 1, 8, 11);
    return info;
}

// Opens the rebirth's legend boxes on the box screen one after another; returns the record as it was
// just before the last one closed (the reset runs as it closes).
MyInfo OpenLegendBoxes(Harness& h) {
    GameManager& gm = h.gm();
    BoxOpenPanel* p = gm.shop().boxOpenPanel;
    MyInfo beforeReset = gm.myInfo;
    for (int box = 0; box < 8 && gm.myInfo.isRebirth == 1; ++box) {
        h.RunFrames(1);
        EXPECT_TRUE(p->activeSelf());
        EXPECT_EQ(p->boxid, 3);
        p->BoxBtnClick();
        for (int f = 0; f < 600 && p->step != BoxOpenPanel::Step::Summary; ++f) {
            if (p->step == BoxOpenPanel::Step::Showing) p->NextBtnClick();
            h.RunFrames(1);
        }
        beforeReset = gm.myInfo;
        p->EndBtnClick();
    }
    EXPECT_EQ(gm.myInfo.legendBoxCnt, 0);
    return beforeReset;
}

TEST(RebirthTest, TheResetChangesExactlyWhatARebirthResets) {
    const MyInfo before = LateRecord();
    Harness h(WithRecord(before));
    GameManager& gm = h.gm();
    h.RunFrames(2);
    ASSERT_EQ(gm.board().makeCats.size(), 2u);
    gm.shop().itemList = {"24"};  // upgrade cards gone from the day shop's list come back
    gm.myInfo.stage = gm.lastStage;
    gm.stages().ShowRebirthPanel();
    h.RunSeconds(0.4);
    EXPECT_EQ(gm.myInfo.legendBoxCnt, 4);
    EXPECT_EQ(gm.myInfo.isRebirth, 1);
    gm.stages().rebirthPanel->OkBtnClick();
    const MyInfo opened = OpenLegendBoxes(h);  // what the four boxes gave is carried over

    const MyInfo& r = gm.myInfo;
    EXPECT_EQ(r.isRebirth, 0);
    EXPECT_EQ(r.rebirthCnt, before.rebirthCnt + 1);
    EXPECT_EQ(r.chapter, 0);
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.cash, 16);
    EXPECT_EQ(r.makeCash, 4);
    EXPECT_EQ(r.makeGrade, 1);
    EXPECT_EQ(r.diamond, opened.diamond + 2000);
    EXPECT_EQ(r.enemyHpstr, "20");
    EXPECT_EQ(r.bossHpstr, "200");
    EXPECT_EQ(gm.enemyHp.ToString(), "20");
    EXPECT_EQ(gm.bossHp.ToString(), "200");
    EXPECT_EQ(r.fieldSlotCnt, 1);
    EXPECT_EQ(r.makeSlotCnt, 9);
    EXPECT_TRUE(gm.board().makeCats.empty());
    for (CatSlot* slot : gm.board().allSlots) EXPECT_EQ(slot->cat, nullptr);
    ASSERT_EQ(r.slotDatas.size(), 27u);
    for (int i = 0; i < 27; ++i) EXPECT_EQ(r.slotDatas[static_cast<size_t>(i)], SlotData(i, 0, 0, 0));
    const int maxCnts[] = {3, 4, 2, 2};
    for (int id = 24; id < 28; ++id) {
        const CardData& c = r.cardDatas[static_cast<size_t>(id)];
        EXPECT_EQ(c.level, 1) << id;
        EXPECT_EQ(c.curCnt, 1) << id;
        EXPECT_EQ(c.maxCnt, maxCnts[id - 24]) << id;
    }
    EXPECT_EQ(r.makePercent, 12);
    EXPECT_EQ(r.unionPercent, 12);
    EXPECT_EQ(gm.shop().itemList, (std::vector<std::string>{"24", "25", "26", "27"}));
    // Carried over unchanged.
    EXPECT_EQ(r.star, opened.star);
    EXPECT_EQ(r.cardDatas[5], opened.cardDatas[5]);
    EXPECT_EQ(r.goldBoxCnt, before.goldBoxCnt);
    EXPECT_EQ(r.dropCash, before.dropCash);
    EXPECT_EQ(r.bossDropCash, before.bossDropCash);
    EXPECT_EQ(r.unlockedTypeCnt, before.unlockedTypeCnt);
    EXPECT_EQ(r.selectCats, before.selectCats);
    EXPECT_EQ(r.stageDescs, before.stageDescs);
    EXPECT_EQ(r.tutorial, before.tutorial);
    // Saved at once.
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rebirthCnt, before.rebirthCnt + 1);
    EXPECT_EQ(saved->stage, 1);
    EXPECT_EQ(saved->slotDatas, r.slotDatas);
}

TEST(RebirthTest, PendingLegendBoxesAreNotToppedUp) {
    MyInfo info = LateRecord();
    info.legendBoxCnt = 2;
    Harness h(WithRecord(info));
    h.RunFrames(2);
    h.gm().stages().ShowRebirthPanel();
    EXPECT_EQ(h.gm().myInfo.legendBoxCnt, 2);
}

TEST(RebirthTest, ClearingTheStageBeforeTheLastOneAnnouncesTheRebirth) {
    MyInfo info = LateRecord();
    Harness h(WithRecord(info));
    h.RunFrames(2);
    GameManager& gm = h.gm();
    gm.myInfo.stage = gm.lastStage - 1;
    gm.stages().StageClear();
    EXPECT_TRUE(gm.stages().rebirthPanel->activeSelf());
    EXPECT_EQ(ReadRecord(h.dataDir())->isRebirth, 1);
    // The back key does not dismiss it, nor does a tap beside it.
    h.RunSeconds(0.5);
    h.Back();
    h.RunSeconds(0.5);
    EXPECT_TRUE(gm.stages().rebirthPanel->activeSelf());
    EXPECT_TRUE(GameManager::isStop);
}

TEST(RebirthTest, AnAnnouncedRebirthResumesAtTheNextStart) {
    struct Case {
        int legendBoxCnt;
        bool panelShown;
        int rebirthCnt, stage;
    };
    for (const Case c : {Case{0, false, 2, 1}, Case{3, true, 1, 526}}) {
        MyInfo info = LateRecord();
        info.rebirthCnt = 1;
        info.stage = 526;
        info.isRebirth = 1;
        info.legendBoxCnt = c.legendBoxCnt;
        info.goldBoxCnt = 0;  // no other box opens (and pauses) at the start
        Harness h(WithRecord(info));
        h.RunFrames(2);
        EXPECT_EQ(h.gm().stages().rebirthPanel->activeSelf(), c.panelShown) << c.legendBoxCnt;
        EXPECT_EQ(GameManager::isStop, c.panelShown) << c.legendBoxCnt;
        EXPECT_EQ(h.record().isRebirth, c.panelShown ? 1 : 0) << c.legendBoxCnt;
        EXPECT_EQ(h.record().rebirthCnt, c.rebirthCnt) << c.legendBoxCnt;
        EXPECT_EQ(h.record().stage, c.stage) << c.legendBoxCnt;
        EXPECT_EQ(h.record().legendBoxCnt, c.legendBoxCnt) << c.legendBoxCnt;
    }
}

// The row the player saw when the rebirth was announced is the row they see after a restart: the last
// stage opens no new row, so the record's row is still the boss row just cleared.
TEST(RebirthTest, TheAnnouncedRebirthKeepsItsStageRowOverARestart) {
    Harness h(WithRecord(LateRecord()));
    h.RunFrames(2);
    GameManager& gm = h.gm();
    gm.myInfo.stage = gm.lastStage - 1;
    gm.stages().SetStageDesc();
    gm.stages().StageClear();
    h.RunSeconds(2.5);  // the gauge's box step has run (it opens no box at the last stage)
    ASSERT_TRUE(gm.stages().rebirthPanel->activeSelf());
    auto row = [&h] {
        std::vector<std::pair<std::string, int>> shown;
        for (StageDesc* desc : h.gm().stages().stageDescs)
            shown.emplace_back(desc->text->GetText(), desc->id);
        return shown;
    };
    const auto before = row();
    ASSERT_EQ(before.front().first, std::to_string(gm.lastStage - 5));
    ASSERT_EQ(before.back().first, std::to_string(gm.lastStage - 1));

    h.Relaunch();
    h.RunFrames(2);
    ASSERT_EQ(h.gm().myInfo.stage, h.gm().lastStage);
    ASSERT_TRUE(h.gm().stages().rebirthPanel->activeSelf());
    EXPECT_EQ(row(), before);
    for (StageDesc* desc : h.gm().stages().stageDescs) EXPECT_LT(desc->stage, h.gm().lastStage);
}

TEST(RebirthTest, EnemiesAreTougherAfterEveryRebirth) {
    Harness h(WithRecord(LateRecord()));
    h.RunFrames(2);
    GameManager& gm = h.gm();
    for (int n = 1; n <= 2; ++n) {
        gm.myInfo.stage = gm.lastStage;
        gm.stages().ShowRebirthPanel();
        gm.stages().rebirthPanel->OkBtnClick();
        OpenLegendBoxes(h);
        h.RunSeconds(0.5);
        ASSERT_EQ(gm.myInfo.rebirthCnt, n);
        EXPECT_EQ(gm.stages().SpawnEnemyHp().ToString(), std::to_string(80 * n)) << n;
        EXPECT_EQ(gm.stages().SpawnBossHp().ToString(), std::to_string(1000 * n)) << n;
    }
}

// Killed during the last legend box: the box's remaining draws are owed at the next start. They are
// granted in the run they were drawn in, then the rebirth resets the cash and the upgrade cards.
TEST(RebirthTest, DrawsOwedByTheLastLegendBoxLandBeforeTheReset) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        MyInfo info = LateRecord();
        info.stage = 526;
        info.isRebirth = 1;
        info.legendBoxCnt = 0;                   // the fourth box was opened ...
        info.openItem = OpenItem{3, 2, 8};       // ... and its draws after the legend reveal are owed
        info.goldBoxCnt = 0;
        HarnessOptions o = WithRecord(info);
        o.seed = seed;
        Harness h(o);
        h.RunFrames(2);
        const MyInfo& r = h.record();
        EXPECT_EQ(r.rebirthCnt, info.rebirthCnt + 1) << seed;
        EXPECT_EQ(r.openItem.curcnt, r.openItem.maxcnt) << seed;
        EXPECT_EQ(r.cash, 16) << seed;
        for (int id = 24; id < 28; ++id) {
            EXPECT_EQ(r.cardDatas[static_cast<size_t>(id)].curCnt, 1) << seed << " card " << id;
            EXPECT_EQ(r.cardDatas[static_cast<size_t>(id)].level, 1) << seed << " card " << id;
        }
        EXPECT_GE(r.diamond, info.diamond + 2000) << seed;
    }
}

}  // namespace
}  // namespace purr
