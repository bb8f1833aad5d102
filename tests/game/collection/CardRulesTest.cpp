// Card prices, the diamond top-up, the effects of one level, selling, grants and the repair at load.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/collection/CardRules.h"
#include "game/core/MyInfo.h"

namespace {

// The copies needed, level cap, damage and skill values keep the defaults of a fresh MyInfo. A
// test that needs those to match a higher level has to set them itself.
MyInfo WithCard(int id, int level, int curCnt) {
    MyInfo info;
    info.cardDatas[id].level = level;
    info.cardDatas[id].curCnt = curCnt;
    return info;
}

// The levels sit on both sides of each price step. A normal card rises by 5 stars a level until
// 150 at level 15, and level 300 still costs 150. The summon grade card stays at 100 through level
// 9, jumps to 160 at level 10, and costs the same at 99, 100 and 5000.
TEST(CardPrices, StarsAndCopyDiamondsAtTheEdgesOfEveryRange) {
    struct Case {
        int id, level, stars, copyDia;
    };
    const Case cases[] = {
        {0, 1, 80, 10},     {0, 14, 145, 10},   {0, 15, 150, 10},   {4, 300, 150, 10},  // normal
        {1, 1, 120, 40},    {1, 10, 210, 40},   {1, 11, 220, 40},                       // rare
        {2, 1, 200, 80},    {2, 8, 305, 80},    {2, 9, 320, 80},                        // epic
        {3, 1, 300, 400},   {3, 5, 380, 400},   {3, 6, 400, 400},   {23, 90, 400, 400},  // legend
        {24, 1, 100, 10},   {24, 9, 100, 10},   {24, 10, 160, 28},  {24, 99, 640, 172},  // summon grade
        {24, 100, 640, 172}, {24, 5000, 640, 172},
        {25, 1, 200, 30},   {25, 6, 700, 30},                                            // make slot
        {26, 1, 200, 30},   {26, 19, 1100, 30}, {27, 19, 1100, 30},                      // luck
    };
    for (const Case& c : cases) {
        MyInfo info = WithCard(c.id, c.level, 0);
        const CardData& card = info.cardDatas[c.id];
        EXPECT_EQ(CardRules::StarCost(card), c.stars) << "card " << c.id << " level " << c.level;
        EXPECT_EQ(CardRules::CopyDiaPrice(card), c.copyDia) << "card " << c.id << " level " << c.level;
    }
}

// Ten missing stars cost one diamond, rounded down, so 9 cost nothing and 25 cost 2. Missing
// copies are charged at the card's own copy price: an epic card two copies short costs 2 * 80 =
// 160, and with 25 stars short as well 162.
TEST(CardPrices, DiamondTopUpCoversStarsShortCopiesShortOrBoth) {
    struct Case {
        const char* what;
        int id, level, curCnt, star;
        // The fields are the full star price, the stars short, the copies short and the diamonds
        // that cover both shortages.
        CardRules::Cost cost;
    };
    const Case cases[] = {
        {"nothing short", 0, 1, 5, 80, {80, 0, 0, 0}},
        {"9 stars short cost nothing", 0, 1, 5, 71, {80, 9, 0, 0}},
        {"10 stars short cost one", 0, 1, 5, 70, {80, 10, 0, 1}},
        {"stars short only", 2, 1, 2, 175, {200, 25, 0, 2}},
        {"copies short only", 2, 1, 0, 500, {200, 0, 2, 160}},
        {"both short", 2, 1, 0, 175, {200, 25, 2, 162}},
        {"summon grade copies at level 10", 24, 10, 1, 0, {160, 160, 2, 16 + 56}},
    };
    for (const Case& c : cases) {
        MyInfo info = WithCard(c.id, c.level, c.curCnt);
        // The purse is passed as an argument, so info.star plays no part in this quote.
        const auto got = CardRules::GetCost(info.cardDatas[c.id], c.star);
        EXPECT_EQ(got.starCost, c.cost.starCost) << c.what;
        EXPECT_EQ(got.starX, c.cost.starX) << c.what;
        EXPECT_EQ(got.cardX, c.cost.cardX) << c.what;
        EXPECT_EQ(got.diaCost, c.cost.diaCost) << c.what;
    }
}

// Both payments are all or nothing: they return false and leave the purse, copies and diamonds as
// they were, or true after taking the price.
TEST(CardPrices, PayingInStarsOrDiamondsTakesExactlyTheShortfall) {
    // Enough of everything: stars and copies are paid, diamonds untouched.
    MyInfo info = WithCard(2, 1, 3);
    // A level-1 epic card costs 200 stars and 2 copies, so 250 stars leave 50 and 3 copies leave
    // 1.
    info.star = 250;
    info.diamond = 7;
    EXPECT_TRUE(CardRules::PayWithStars(info, 2));
    EXPECT_EQ(info.star, 50);
    EXPECT_EQ(info.cardDatas[2].curCnt, 1);
    EXPECT_EQ(info.diamond, 7);

    // 9 stars short with enough copies: stars alone refuse, the diamond path costs nothing and leaves 0.
    info = WithCard(0, 1, 5);
    info.star = 71;
    info.diamond = 0;
    EXPECT_FALSE(CardRules::PayWithStars(info, 0));
    EXPECT_EQ(info.star, 71) << "a refused payment takes nothing";
    EXPECT_TRUE(CardRules::PayWithDiamonds(info, 0));
    // The price is 80 but just 71 stars are held. The purse must stop at 0 instead of going to -9,
    // because the missing 9 stars round down to no diamonds.
    EXPECT_EQ(info.star, 0);
    EXPECT_EQ(info.cardDatas[0].curCnt, 0);
    EXPECT_EQ(info.diamond, 0);

    // Both short: the held copies and stars go, the diamonds buy the rest.
    info = WithCard(2, 1, 0);
    info.star = 175;
    // This is the exact price: 2 copies * 80 plus 25 missing stars / 10, rounded down to 2.
    info.diamond = 162;
    EXPECT_TRUE(CardRules::PayWithDiamonds(info, 2));
    EXPECT_EQ(info.star, 0);
    EXPECT_EQ(info.cardDatas[2].curCnt, 0);
    EXPECT_EQ(info.diamond, 0);

    // One diamond too few: nothing changes.
    info = WithCard(2, 1, 0);
    info.star = 175;
    info.diamond = 161;
    EXPECT_FALSE(CardRules::PayWithDiamonds(info, 2));
    EXPECT_EQ(info.star, 175);
    EXPECT_EQ(info.cardDatas[2].curCnt, 0);
    EXPECT_EQ(info.diamond, 161);

    // A card at its cap is not paid for.
    info = WithCard(25, 7, 20);
    // With this much in the purse and 20 copies held, the level cap is what remains to refuse the
    // payment.
    info.star = info.diamond = 100000;
    EXPECT_FALSE(CardRules::PayWithStars(info, 25));
    EXPECT_FALSE(CardRules::PayWithDiamonds(info, 25));
    EXPECT_EQ(info.star, 100000);
}

TEST(CardLevel, UpgradeCardsRaiseGradeSlotsAndLuckUpToTheirCaps) {
    MyInfo info = WithCard(24, 1, 0);
    // The grade is set by hand so that the step from 1 to 2 does not rest on a default.
    info.makeGrade = 1;
    ASSERT_TRUE(CardRules::ApplyLevel(info, 24));
    EXPECT_EQ(info.makeGrade, 2);
    EXPECT_EQ(info.cardDatas[24].maxCnt, 3) << "the summon grade card always needs three copies";

    struct SlotCase {
        int from, maxCntBefore, maxCntAfter;
    };
    // The copy need does not grow evenly: it goes from 2 to 3 on reaching level 2, from 6 to 8 on
    // reaching level 6, and stays at 8 on reaching level 7, where no further level has to be paid
    // for.
    for (const SlotCase& c : {SlotCase{1, 2, 3}, SlotCase{5, 6, 8}, SlotCase{6, 8, 8}}) {
        info = WithCard(25, c.from, 0);
        info.cardDatas[25].maxCnt = c.maxCntBefore;
        // The slot count goes with the card's level as 8 + level, so level 7 means 15 slots. A
        // record that breaks this pairing would start the case from an impossible state.
        info.makeSlotCnt = 8 + c.from;
        ASSERT_TRUE(CardRules::ApplyLevel(info, 25));
        EXPECT_EQ(info.makeSlotCnt, 9 + c.from) << "level " << c.from;
        EXPECT_EQ(info.cardDatas[25].maxCnt, c.maxCntAfter) << "level " << c.from;
    }
    // info still holds the last case here, the card that went from level 6 to 7.
    EXPECT_EQ(info.cardDatas[25].level, 7);
    EXPECT_FALSE(CardRules::CanLevel(info.cardDatas[25]));
    EXPECT_FALSE(CardRules::ApplyLevel(info, 25)) << "no level past the cap";
    EXPECT_EQ(info.makeSlotCnt, 15);

    for (int id : {26, 27}) {
        // Level 18 is two below the cap of 20, so two calls succeed and a third has to be refused.
        info = WithCard(id, 18, 0);
        info.cardDatas[id].maxCnt = 19;
        ASSERT_TRUE(CardRules::ApplyLevel(info, id));
        EXPECT_EQ(info.cardDatas[id].maxCnt, 20);
        ASSERT_TRUE(CardRules::ApplyLevel(info, id));
        EXPECT_EQ(info.cardDatas[id].maxCnt, 20) << "the last level adds no copy need";
        // Card 26 drives makePercent and card 27 drives unionPercent. The other percentage must
        // stay at 12, which catches a mix-up of the two.
        EXPECT_EQ(id == 26 ? info.makePercent : info.unionPercent, 50);
        EXPECT_EQ(id == 26 ? info.unionPercent : info.makePercent, 12);
        EXPECT_FALSE(CardRules::ApplyLevel(info, id));
    }
}

TEST(CardLevel, CatCardsGrowDamageForEverAndSkillsUpToLevel29) {
    MyInfo info = WithCard(10, 27, 0);  // ice epic: damage 20 + 8 per level, skills +0.015 / +0.004
    // The reference points into info, so it shows each level as ApplyLevel writes it.
    CardData& card = info.cardDatas[10];
    card.skillvalue1 = 1.0f;
    card.skillvalue2 = 0.5f;
    ASSERT_TRUE(CardRules::ApplyLevel(info, 10));  // 28
    ASSERT_TRUE(CardRules::ApplyLevel(info, 10));  // 29: the last growth
    // Two growing levels add 0.015 each to 1.0 and 0.004 each to 0.5, giving 1.03 and 0.508.
    EXPECT_FLOAT_EQ(card.skillvalue1, 1.03f);
    EXPECT_FLOAT_EQ(card.skillvalue2, 0.508f);
    ASSERT_TRUE(CardRules::ApplyLevel(info, 10));  // 30
    ASSERT_TRUE(CardRules::ApplyLevel(info, 10));  // 31
    EXPECT_FLOAT_EQ(card.skillvalue1, 1.03f);
    EXPECT_FLOAT_EQ(card.skillvalue2, 0.508f);
    // Level 31 is 30 steps above level 1, so the damage is 20 + 240 = 260. Unlike the skills, it
    // kept growing at levels 30 and 31.
    EXPECT_EQ(card.damage, 20 + 8 * 30);
    EXPECT_EQ(card.maxCnt, 2) << "a cat card's copy need never changes";
}

TEST(CardLevel, ElectricKindsGainAChainTargetAtLevels11_21And31) {
    struct Case {
        int from;
        float bonus;
    };
    // The bonus belongs to the level reached, not the one left: 10 to 11 adds a target, while 9 to
    // 10 and 11 to 12 do not.
    for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{11, 0}, Case{20, 1}, Case{30, 1}, Case{31, 0}}) {
        MyInfo info = WithCard(18, c.from, 0);  // star kind: no growth of its first skill value
        info.cardDatas[18].skillvalue1 = 4;
        ASSERT_TRUE(CardRules::ApplyLevel(info, 18));
        EXPECT_FLOAT_EQ(info.cardDatas[18].skillvalue1, 4 + c.bonus) << "level " << c.from << " to " << c.from + 1;
    }
}

TEST(CardSale, LimitsCountsAndPrices) {
    MyInfo info = WithCard(0, 1, 5);
    // The reference lets the later checks see what Sell does to the copies in info.
    const CardData& card = info.cardDatas[0];
    EXPECT_EQ(CardRules::SellableCopies(card), 4) << "a level-1 card keeps one copy";
    EXPECT_EQ(CardRules::SliderCount(1, 4), 4);
    // Halves round to the even number, so 0.5 * 3 = 1.5 and 0.5 * 5 = 2.5 both give 2. Rounding
    // halves up would turn the second into 3.
    EXPECT_EQ(CardRules::SliderCount(0.5f, 3), 2) << "1.5 goes to the even neighbour";
    EXPECT_EQ(CardRules::SliderCount(0.5f, 5), 2) << "2.5 goes to the even neighbour";
    EXPECT_EQ(CardRules::SliderCount(0.3f, 0), 0);

    // A sale of nothing is refused as well, so a true result means that copies really left the
    // stack.
    EXPECT_FALSE(CardRules::Sell(info, 0, 0));
    EXPECT_FALSE(CardRules::Sell(info, 0, 5)) << "never the last copy of a level-1 card";
    EXPECT_FALSE(CardRules::Sell(info, 0, 6));
    info.star = 0;
    EXPECT_TRUE(CardRules::Sell(info, 0, 4));
    // Four normal copies bring 10 stars each.
    EXPECT_EQ(info.star, 40);
    EXPECT_EQ(card.curCnt, 1);
    EXPECT_FALSE(CardRules::CanSpareCopy(card));

    info = WithCard(3, 2, 3);  // a levelled legend may sell every copy
    info.star = 0;
    EXPECT_EQ(CardRules::SellableCopies(info.cardDatas[3]), 3);
    EXPECT_TRUE(CardRules::Sell(info, 3, 3));
    // A legend copy brings 300 stars. Level 2 keeps the card owned with no copies left, so the
    // last one may go too.
    EXPECT_EQ(info.star, 900);
    EXPECT_FALSE(CardRules::CanSpareCopy(info.cardDatas[3]));

    info = WithCard(26, 3, 3);
    // Three copies are worth 90 stars but there is room for 10, so the sum has to be capped before
    // it overflows the int.
    info.star = INT_MAX - 10;
    EXPECT_TRUE(CardRules::Sell(info, 26, 3));
    EXPECT_EQ(info.star, INT_MAX) << "stars never wrap round";
    info = WithCard(26, 3, 3);
    info.star = 0;
    EXPECT_TRUE(CardRules::Sell(info, 26, 3));
    EXPECT_EQ(info.star, 90);
}

TEST(CardGrant, ANewCardCountsInItsSectionAndAnUpgradeCardInTheUpgradeSection) {
    MyInfo info;
    // Grant returns true when the card was not owned before. Cat cards count in section id / 4 +
    // 1, so card 5 lands in section 2.
    EXPECT_TRUE(CardRules::Grant(info, 5, 2));  // poison rare
    EXPECT_EQ(info.newCnt[2], 1);
    EXPECT_FALSE(CardRules::Grant(info, 5, 1)) << "an owned card is not new again";
    EXPECT_EQ(info.newCnt[2], 1);
    // The second grant is not new, yet its copy is still added: 2 + 1 = 3.
    EXPECT_EQ(info.cardDatas[5].curCnt, 3);

    info.cardDatas[26].curCnt = 0;  // an upgrade card not owned yet
    EXPECT_TRUE(CardRules::Grant(info, 26, 1));
    EXPECT_EQ(info.newCnt[0], 1) << "upgrade cards count in section 0";
    EXPECT_EQ(info.newCnt.size(), 7u);
    EXPECT_FALSE(CardRules::Grant(info, 27, 1)) << "the upgrade cards start owned";
    // An id outside the card table is refused with false.
    EXPECT_FALSE(CardRules::Grant(info, 99, 1));
}

TEST(CardRepair, OutOfRangeCardAndBoxValuesArePutRight) {
    // A fresh record must pass untouched, otherwise the repair would alter sound saves at each
    // load.
    MyInfo sound;
    EXPECT_TRUE(CardRules::Repair(sound).empty());
    EXPECT_EQ(sound, MyInfo());

    MyInfo info;
    info.cardDatas[3].level = 0;
    // Card 4 loses its negative copy count but stays owned through the level 3 set below, which is
    // why it survives in selectCats.
    info.cardDatas[4].curCnt = -3;
    info.cardDatas[5].maxCnt = 0;
    info.cardDatas[26].level = 40;
    info.cardDatas[25].maxLevel = 999;
    info.cardDatas[7].cardID = 12;
    info.goldBoxCnt = -1;
    info.lastBossBoxCnt = -7;
    info.openItem = {9, 0, 4};
    // The list is too short and holds a negative count. It is padded to the seven sections and the
    // negative becomes 0.
    info.newCnt = {1, -2, 0};
    // 99 and -1 are not cat cards and the second 4 is a duplicate. The survivors keep their order,
    // and the first kind of an element wins over a later one.
    info.selectCats = {99, 4, 4, -1, 23, 22, 5, 8};
    info.cardDatas[4].level = 3;  // owned: 4, 22 and 5 (4's element again), not 23 or 8
    info.cardDatas[22].curCnt = 1;
    info.cardDatas[5].curCnt = 2;
    info.cardDatas[25].level = 100;  // the make-slot card past its cap, its slots left behind
    // The level is cut to 7 before the slots are judged, so the count becomes 8 + 7 = 15 and not 8
    // + 100.
    info.makeSlotCnt = 9;
    info.unlockedTypeCnt = 0;
    const std::vector<std::string> fixes = CardRules::Repair(info);
    // Each line gives the member with what it held and what it holds now.
    for (const char* line : {"cardDatas.26.level was 40; set to 20", "makeSlotCnt was 9; set to 15",
                             "selectCats was [99,4,4,-1,23,22,5,8]; set to [4,22]",
                             "openItem was {id 9, curcnt 0, maxcnt 4}; set to no opening"})
        EXPECT_NE(std::find(fixes.begin(), fixes.end(), line), fixes.end()) << line;
    EXPECT_EQ(info.cardDatas[3].level, 1);
    EXPECT_EQ(info.cardDatas[4].curCnt, 0);
    EXPECT_EQ(info.cardDatas[5].maxCnt, 3);
    EXPECT_EQ(info.cardDatas[26].level, 20);
    EXPECT_EQ(info.cardDatas[25].maxLevel, 7);
    EXPECT_EQ(info.cardDatas[7].cardID, 7);
    EXPECT_EQ(info.goldBoxCnt, 0);
    EXPECT_EQ(info.lastBossBoxCnt, 0);
    EXPECT_EQ(info.openItem, OpenItem{});
    EXPECT_EQ(info.newCnt, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.selectCats, (std::vector<int>{4, 22}));
    EXPECT_EQ(info.cardDatas[25].level, 7);
    EXPECT_EQ(info.makeSlotCnt, 15);
    EXPECT_EQ(info.unlockedTypeCnt, 4);
    // A second pass must find nothing, which shows that no fix creates a new fault for another
    // rule.
    EXPECT_TRUE(CardRules::Repair(info).empty()) << "a repaired record is sound";
}

}  // namespace
