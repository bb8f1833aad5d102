// The default record, the default card table and the start-up record rules.
#include <gtest/gtest.h>

#include <climits>

#include "game/core/MyInfo.h"

namespace {

// Fixes the starting values of a player's record and the rules that adjust a loaded one. The first
// tests read a fresh MyInfo and its card table, and Init must bring a changed record back to
// exactly that state. The rule tests then set a few members by hand, call one RecordRules function
// and compare what it wrote. Those functions change the record in place, so a value set before the
// call counts as input, and a later call in the same test sees what the earlier one left.
TEST(MyInfo, FreshRecordHasTheDesignedSizesAndDefaults) {
    MyInfo m;
    EXPECT_EQ(m.stage, 1);
    EXPECT_EQ(m.cash, 4);
    EXPECT_EQ(m.enemyHpstr, "20");
    EXPECT_EQ(m.bossHpstr, "200");
    EXPECT_EQ(m.makePercent, 0);
    EXPECT_EQ(m.unionPercent, 0);
    EXPECT_EQ(m.firstTutorial.size(), 9u);
    EXPECT_EQ(m.stageDescs.size(), 5u);
    EXPECT_EQ(m.boostTimes, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(m.newCnt.size(), 7u);
    EXPECT_EQ(m.bgs, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.selectCats, (std::vector<int>{0}));
    // The logout default lies in 2080 while the two reset times below lie in 2020, so these arrays
    // must not be merged into one shared default.
    EXPECT_EQ(m.logOutTimes, (std::vector<int>{2080, 4, 12, 5, 27, 0}));
    EXPECT_EQ(m.dayShopResetTime, (std::vector<int>{2020, 4, 12, 5, 27, 0}));
    EXPECT_EQ(m.freeboxTime, (std::vector<int>{2020, 4, 12, 5, 27, 0}));
    ASSERT_EQ(m.dayShopDatas.size(), 5u);
    EXPECT_EQ(m.dayShopDatas[0], (DayShopData{"star", 100, 0, 0}));
    EXPECT_EQ(m.dayShopDatas[3], (DayShopData{"9", 1, 0, 50}));
    EXPECT_EQ(m.dayShopDatas[4], (DayShopData{"free", 1, 0, 0}));
    ASSERT_EQ(m.slotDatas.size(), 27u);
    // A slot's id equals its index, and it starts with no cat in it.
    for (int i = 0; i < 27; ++i) EXPECT_EQ(m.slotDatas[i], (SlotData{i, 0, 0, 0}));
}

TEST(MyInfo, CardTableOwnsOnlyKindZeroAndCapsTheUpgradeCards) {
    MyInfo m;
    ASSERT_EQ(m.cardDatas.size(), 28u);
    for (int id = 0; id < 28; ++id) {
        const CardData& c = m.cardDatas[id];
        EXPECT_EQ(c.cardID, id);
        EXPECT_EQ(c.level, 1);
        if (id < 24) {
            // Rarity repeats every four ids, so id 14 has rarity 14 % 4 = 2. Ids 24 to 27 are the
            // upgrade cards and follow no such pattern.
            EXPECT_EQ(c.rarity, id % 4) << id;
            EXPECT_EQ(c.curCnt, id == 0 ? 1 : 0) << id;
            EXPECT_EQ(c.damage, c.standardDamage) << id;
        } else {
            EXPECT_EQ(c.curCnt, 1) << id;
        }
    }
    EXPECT_EQ(m.cardDatas[0].Name, "불꽃냥");
    EXPECT_FLOAT_EQ(m.cardDatas[0].attackSpeed, 0.6f);
    EXPECT_FLOAT_EQ(m.cardDatas[14].skillvalue2, 100);
    EXPECT_FLOAT_EQ(m.cardDatas[22].upSkillvalue1, 4.5f);
    // INT_MAX leaves this card without a practical level limit; the other three upgrade cards stop
    // at 7, 20 and 20.
    EXPECT_EQ(m.cardDatas[24].maxLevel, INT_MAX);
    EXPECT_EQ(m.cardDatas[25].maxLevel, 7);
    EXPECT_EQ(m.cardDatas[26].maxLevel, 20);
    EXPECT_EQ(m.cardDatas[27].maxLevel, 20);
}

TEST(MyInfo, InitRebuildsEverythingFresh) {
    MyInfo m;
    m.stage = 77;
    m.cardDatas[3].level = 9;
    m.slotDatas.resize(3);
    m.boostTimes = {1, 2, 3};
    m.Init();
    // Comparing whole records shows that Init restores list lengths too: 27 slots after the cut to
    // 3, and four boost times instead of three.
    EXPECT_EQ(m, MyInfo{});
}

TEST(RecordRules, GetPercentFollowsTheLuckCards) {
    MyInfo m;
    RecordRules::GetPercent(m);
    EXPECT_EQ(m.makePercent, 12);
    EXPECT_EQ(m.unionPercent, 12);
    // Card 26 drives makePercent and card 27 unionPercent. The expected numbers fit 10 + 2 *
    // level: 12 at level 1, 20 at level 5 and 50 at level 20.
    m.cardDatas[26].level = 5;
    m.cardDatas[27].level = 20;
    RecordRules::GetPercent(m);
    EXPECT_EQ(m.makePercent, 20);
    EXPECT_EQ(m.unionPercent, 50);
}

TEST(RecordRules, EarlyPlayersRestartLaterOnesKeepTheirRecord) {
    struct Case {
        int stage, rebirthCnt;
        bool restarts;
    };
    // A restart needs both a stage of at most 3 and no rebirth: stage 4 is already too far, and a
    // single rebirth protects even stage 1.
    for (const Case& c : {Case{1, 0, true}, Case{3, 0, true}, Case{4, 0, false}, Case{1, 1, false}}) {
        MyInfo m;
        m.stage = c.stage;
        m.rebirthCnt = c.rebirthCnt;
        EXPECT_EQ(RecordRules::NeedsEarlyRestart(m), c.restarts) << c.stage << "/" << c.rebirthCnt;
    }
    MyInfo m;
    m.stage = 3;
    m.cash = 999;
    // Only the star and diamond amounts passed in differ from a fresh record; the 999 cash is
    // dropped along with the stage.
    RecordRules::EarlyRestart(m, 300, 30);
    MyInfo expected;
    expected.star = 300;
    expected.diamond = 30;
    EXPECT_EQ(m, expected);
}

TEST(RecordRules, VersionRepairResetsCopiesNeededByRarityAndLevel) {
    MyInfo m;
    // 99 is a value that no rule below yields, so a card the repair skipped would show up.
    for (auto& c : m.cardDatas) c.maxCnt = 99;
    struct SlotCase {
        int level, maxCnt;
    };
    // Levels 8 and 0 lie outside the slot card's 1 to 7 and must give 0. As level 7 has just left
    // 10 there, this also shows that the repair writes the 0 rather than keeping the old count.
    for (const SlotCase& c : {SlotCase{1, 2}, SlotCase{2, 3}, SlotCase{5, 6}, SlotCase{6, 8}, SlotCase{7, 10},
                              SlotCase{8, 0}, SlotCase{0, 0}}) {
        m.cardDatas[25].level = c.level;
        m.cardDatas[26].level = 4;
        RecordRules::VersionRepair(m, {112, 100, 112, 100});
        EXPECT_EQ(m.cardDatas[25].maxCnt, c.maxCnt) << "slot card level " << c.level;
    }
    constexpr int kByRarity[] = {5, 3, 2, 1};
    for (int id = 0; id < 24; ++id) EXPECT_EQ(m.cardDatas[id].maxCnt, kByRarity[id % 4]) << id;
    EXPECT_EQ(m.cardDatas[24].maxCnt, 3);
    EXPECT_EQ(m.cardDatas[26].maxCnt, 5);
    EXPECT_EQ(m.cardDatas[27].maxCnt, 2);
}

TEST(RecordRules, VersionRepairKeepsBoughtBackgroundsAndRestoresTheFirst) {
    MyInfo m;
    m.bgs = {0, 1, 0, 1};  // an older, shorter array that lost background 0
    RecordRules::VersionRepair(m, {112, 100, 112, 100});
    EXPECT_EQ(m.bgs, (std::vector<int>{1, 1, 0, 1, 0, 0}));
}

TEST(RecordRules, VersionRepairRecomputesHitPointsOnlyAfterARebirth) {
    MyInfo m;
    m.rebirthCnt = 2;
    m.stage = 1;
    RecordRules::VersionRepair(m, {115, 100, 120, 100});
    // Two rebirths start enemies at 160 and bosses at 2000, and stage 1 applies one growth step:
    // 160 * 115 / 100 = 184 and 2000 * 120 / 100 = 2400.
    EXPECT_EQ(m.enemyHpstr, std::to_string(160 * 115 / 100));
    EXPECT_EQ(m.bossHpstr, std::to_string(2000 * 120 / 100));

    // Each step multiplies first and truncates: 80 -> 89 -> 99 -> 110 with 112/100.
    m.rebirthCnt = 1;
    m.stage = 3;
    RecordRules::VersionRepair(m, {112, 100, 3, 2});
    EXPECT_EQ(m.enemyHpstr, "110");
    // The boss has its own fraction, here 3/2, and starts at 1000 after one rebirth: 1000 -> 1500
    // -> 2250 -> 3375.
    EXPECT_EQ(m.bossHpstr, "3375");

    MyInfo first;
    first.stage = 40;
    first.enemyHpstr = "12345";
    RecordRules::VersionRepair(first, {112, 100, 112, 100});
    // With no rebirth the stored text stays as it is, even at stage 40.
    EXPECT_EQ(first.enemyHpstr, "12345");
}

}  // namespace
