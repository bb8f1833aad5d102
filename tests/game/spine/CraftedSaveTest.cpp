// The real scene started on crafted saves: values at the int ends and far past real play neither hang
// the start nor overflow, and what grows in play (cash, prices, incomes) stops at the int maximum.
#include <gtest/gtest.h>

#include <climits>

#include "game/combat/CatSlot.h"
#include "game/board/Board.h"
#include "game/combat/Cat.h"
#include "game/combat/Fight.h"
#include "game/core/RecordBounds.h"
#include "game/spine/SpineTestUtil.h"
#include "game/stages/StageFlow.h"
#include "harness/Harness.h"

namespace purr {
namespace {

bool NamesMember(Harness& h, const std::string& member) {
    for (const auto& line : h.ErrorLines())
        if (line.find("\"" + member + "\" was") != std::string::npos) return true;
    return false;
}

// What play itself writes loads back as it was: field slots opened past the twelve shown (a boss
// retried early opens more) and a stage far past the rebirth panel.
TEST(CraftedSave, WhatPlayWritesLoadsBackWithNothingClampedOrRepaired) {
    Harness h(WithRecord(SettledRecord()));
    h.RunFrames(2);
    while (h.record().fieldSlotCnt < 14) h.gm().board().FieldSlotOpen();
    h.record().stage = 10'001;
    h.gm().SaveMyInfo();
    h.Relaunch();
    h.RunFrames(2);
    EXPECT_EQ(h.record().fieldSlotCnt, 14);
    EXPECT_EQ(h.record().stage, 10'001);
    for (const auto& line : h.ErrorLines()) ADD_FAILURE() << line;
}

TEST(CraftedSave, BoardCatsOfHugeGradesStartAtOnceAtTheGradeBound) {
    MyInfo info = SettledRecord();
    info.slotDatas[0] = {0, 1, 0, 10'000'000};
    info.slotDatas[15] = {15, 1, 4, INT_MAX};
    info.makeGrade = INT_MAX;
    Harness h(WithRecord(info));
    EXPECT_EQ(h.record().makeGrade, RecordBounds::kMaxGrade);
    EXPECT_EQ(h.record().slotDatas[15].catGrade, RecordBounds::kMaxGrade);
    ASSERT_TRUE(h.gm().board().fieldSlots.size() > 0 && h.gm().board().fieldSlots[0]->cat);
    EXPECT_EQ(h.gm().board().fieldSlots[0]->cat->grade, RecordBounds::kMaxGrade);
    EXPECT_TRUE(NamesMember(h, "slotDatas.0.catGrade"));
    EXPECT_TRUE(NamesMember(h, "makeGrade"));
    h.RunSeconds(5);  // the cat of the bound grade fights without trouble
}

TEST(CraftedSave, AVersionRepairAtTheIntEndsFinishesAtTheStageAndRebirthBounds) {
    MyInfo info = SettledRecord();
    info.Version = "0.0.1-old";
    info.stage = INT_MAX;
    info.rebirthCnt = INT_MAX;
    info.cardDatas[3].level = INT_MAX;
    info.cardDatas[26].level = INT_MAX;  // the summon-luck percent is computed from it
    Harness h(WithRecord(info));
    EXPECT_EQ(h.record().stage, RecordBounds::kMaxStage);
    EXPECT_EQ(h.record().rebirthCnt, RecordBounds::kMaxRebirthCnt);
    // The summon-luck card then stops at its own cap, level 20.
    EXPECT_EQ(h.record().cardDatas[26].level, 20);
    EXPECT_EQ(h.record().cardDatas[26].maxCnt, 21);
    EXPECT_EQ(h.record().makePercent, 50);
    // The repair ran from the bounded values: hit points of 80 x rebirths grown once per stage.
    BigInt normal, boss;
    RecordRules::RebirthHitPoints(RecordBounds::kMaxRebirthCnt, RecordBounds::kMaxStage, h.gm().hpIncrease,
                                  normal, boss);
    EXPECT_EQ(h.record().enemyHpstr, normal.ToString());
    EXPECT_TRUE(NamesMember(h, "stage"));
    EXPECT_TRUE(NamesMember(h, "cardDatas.3.level"));
    h.RunSeconds(3);  // the stage loop and the row of stages run at the bound
}

TEST(CraftedSave, IncomeAtTheIntEndsNeitherWrapsNorTakesCash) {
    MyInfo info = SettledRecord();
    info.dropCash = INT_MIN;
    Harness h(WithRecord(info));
    EXPECT_EQ(h.record().dropCash, 1);
    EXPECT_TRUE(NamesMember(h, "dropCash"));

    // Values at the int maximum: a kill's pay doubled by the cash boost, added to a full purse, and a
    // boss's rewards raising the price and the incomes.
    h.record().dropCash = INT_MAX;
    h.record().cash = INT_MAX - 10;
    h.gm().fight().cashBoost = true;
    h.gm().fight().EnemyDie({0, 0, 0});
    h.RunSeconds(1);
    EXPECT_EQ(h.record().cash, INT_MAX);
    h.record().makeCash = INT_MAX - 1;
    h.record().bossDropCash = INT_MAX - 1;
    h.gm().stages().BossDie();
    h.RunSeconds(1);
    EXPECT_EQ(h.record().makeCash, INT_MAX);
    EXPECT_EQ(h.record().dropCash, INT_MAX);
    EXPECT_EQ(h.record().bossDropCash, INT_MAX);
    EXPECT_EQ(h.record().cash, INT_MAX);
}

}  // namespace
}  // namespace purr
