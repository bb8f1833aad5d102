// The shop's rules on the record: paying and granting together, the day-shop draw table, countdowns.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/Random.h"
#include "game/core/MyInfo.h"
#include "game/shop/ShopRules.h"

namespace {

using ShopRules::Outcome;

// Buy is asked for 10 units in every case, so a successful row adds 10 of the item and subtracts
// the price: 5 diamonds become 15 while 300 stars become 0.
TEST(ShopRulesTest, APurchasePaysAndGrantsTogetherOrNotAtAll) {
    struct Case {
        const char* what;
        std::string item;
        int priceType, price, stars, diamonds;
        Outcome outcome;
        int starsAfter, diamondsAfter;
    };
    // The refused rows hold enough currency for their price, so the refusal comes from the item,
    // the currency or the sign of the price, and the purse must come out untouched.
    const Case cases[] = {
        {"exactly the price in stars", "dia", 0, 300, 300, 5, Outcome::Done, 0, 15},
        {"one star short", "dia", 0, 300, 299, 5, Outcome::ShortStars, 299, 5},
        {"exactly the price in diamonds", "star", 1, 30, 7, 30, Outcome::Done, 17, 0},
        {"one diamond short", "star", 1, 30, 7, 29, Outcome::ShortDiamonds, 7, 29},
        {"an item nobody can grant", "99", 0, 50, 500, 0, Outcome::Refused, 500, 0},
        {"a currency that does not exist", "star", 2, 1, 500, 500, Outcome::Refused, 500, 500},
        {"a negative price", "star", 0, -5, 500, 0, Outcome::Refused, 500, 0},
    };
    for (const auto& c : cases) {
        MyInfo info;
        info.star = c.stars;
        info.diamond = c.diamonds;
        EXPECT_EQ(ShopRules::Buy(info, c.item, 10, c.priceType, c.price), c.outcome) << c.what;
        EXPECT_EQ(info.star, c.starsAfter) << c.what;
        EXPECT_EQ(info.diamond, c.diamondsAfter) << c.what;
    }
}

// Each box type adds to its own counter. The four purchases at 100 diamonds each leave 1000 - 400
// = 600, so the free type is charged here too although no counter is checked for it.
TEST(ShopRulesTest, BoughtBoxesWaitInTheirCounters) {
    MyInfo info;
    info.diamond = 1000;
    ASSERT_EQ(ShopRules::Buy(info, "gold", 1, 1, 100), Outcome::Done);
    ASSERT_EQ(ShopRules::Buy(info, "diamond", 1, 1, 100), Outcome::Done);
    ASSERT_EQ(ShopRules::Buy(info, "legend", 1, 1, 100), Outcome::Done);
    ASSERT_EQ(ShopRules::Buy(info, "free", 1, 1, 100), Outcome::Done);  // opened at once, no counter
    EXPECT_EQ(info.goldBoxCnt, 1);
    EXPECT_EQ(info.diaBoxCnt, 1);
    EXPECT_EQ(info.legendBoxCnt, 1);
    EXPECT_EQ(info.diamond, 600);
}

TEST(ShopRulesTest, ACardsFirstCopyCountsOnItsSectionsNewMark) {
    MyInfo info;
    // Card 9 belongs to kind 9 / 4 = 2, whose mark is at index 3, because index 0 is the upgrade
    // section.
    ASSERT_TRUE(ShopRules::Grant(info, "9", 3));  // an ice kind not owned yet
    EXPECT_EQ(info.cardDatas[9].curCnt, 3);
    EXPECT_EQ(info.newCnt[3], 1);
    ASSERT_TRUE(ShopRules::Grant(info, "9", 1));  // owned now: no second mark
    EXPECT_EQ(info.newCnt[3], 1);
    // The copies are set to zero first, since only a card without copies raises the mark.
    info.cardDatas[26].curCnt = 0;  // an upgrade card without copies counts in the upgrade section
    ASSERT_TRUE(ShopRules::Grant(info, "26", 2));
    EXPECT_EQ(info.newCnt[0], 1);
    // Card ids end at 27. Past the end, negative, or a number with text behind it: each is
    // refused.
    EXPECT_FALSE(ShopRules::Grant(info, "28", 1));
    EXPECT_FALSE(ShopRules::Grant(info, "-1", 1));
    EXPECT_FALSE(ShopRules::Grant(info, "4x", 1));
}

TEST(ShopRulesTest, AGrantNeverWrapsTheCurrencyRound) {
    MyInfo info;
    info.star = INT_MAX - 10;
    // Adding 500 to INT_MAX - 10 would overflow an int, which is undefined in C++, so the grant
    // has to stop at INT_MAX.
    ASSERT_TRUE(ShopRules::Grant(info, "star", 500));
    EXPECT_EQ(info.star, INT_MAX);
}

// The first four lists hold one rarity each, ordered by kind, so that id = kind * 4 + rarity: card
// 14 is kind 3, rarity 2. The fifth list holds the upgrade cards.
ShopRules::DayShopLists Lists() {
    return {{"0", "4", "8", "12", "16", "20"},
            {"1", "5", "9", "13", "17", "21"},
            {"2", "6", "10", "14", "18", "22"},
            {"3", "7", "11", "15", "19", "23"},
            {"24", "25", "26", "27"}};
}

TEST(ShopRulesTest, DayShopDrawsFollowTheTable) {
    // A fixed seed makes the 4000 draws the same on every run, so the share checked at the end
    // cannot fail by chance now and then.
    eng::Random random(20240310);
    auto draw = [&](int a, int b) { return random.Range(a, b); };
    const auto lists = Lists();
    std::set<std::string> seen;
    int upgrades = 0;
    for (int i = 0; i < 4000; ++i) {
        DayShopData offer;
        // The 4 is the number of unlocked kinds, so normal cards must stay below id 16 although
        // the lists go up to 23.
        ShopRules::DrawCardOffer(offer, 4, lists, draw);
        EXPECT_EQ(offer.isSell, 0);
        const int id = std::stoi(offer.itemID);
        seen.insert(offer.itemID);
        if (id >= 24) {
            ++upgrades;
            // Priced 200..500, with one more copy than (price - 100) / 100.
            EXPECT_GE(offer.price, 200);
            EXPECT_LE(offer.price, 500);
            // Integer division makes the steps: a price of 350 gives 250 / 100 = 2, plus one, so 3
            // copies.
            EXPECT_EQ(offer.cnt, (offer.price - 100) / 100 + 1);
            // Upgrade ids must not reach the kind check below, where 24 / 4 = 6 would count as a
            // locked kind.
            continue;
        }
        EXPECT_LT(id / 4, 4) << "element " << id / 4 << " is not unlocked";
        switch (id % 4) {
            case 0:
            case 1:
                EXPECT_GE(offer.cnt, 2);
                EXPECT_LE(offer.cnt, 5);
                // Normal cards cost 50 and rare ones 150 a copy, so three rare copies must cost
                // 450.
                EXPECT_EQ(offer.price, (id % 4 == 0 ? 50 : 150) * offer.cnt);
                break;
            case 2:
                EXPECT_GE(offer.cnt, 1);
                EXPECT_LE(offer.cnt, 2);
                EXPECT_EQ(offer.price, 800 * offer.cnt);
                break;
            default:
                EXPECT_EQ(offer.cnt, 1);
                EXPECT_EQ(offer.price, 2000);
        }
    }
    // About 30 % upgrade offers; every upgrade card and every unlocked normal kind turns up.
    EXPECT_NEAR(upgrades / 4000.0, 0.30, 0.03);
    for (const char* id : {"0", "4", "8", "12", "24", "25", "26", "27"}) EXPECT_TRUE(seen.count(id)) << id;
}

// The card offer's roll of 0..999 at the edges of the table: normal below 500, rare to 669, epic to
// 697, legend to 699, an upgrade from 700 on.
TEST(ShopRulesTest, DayShopRollEdgesPickTheirRarity) {
    struct Case {
        int roll;
        int rarity;  // the card's id % 4, or -1 for an upgrade card
    };
    const auto lists = Lists();
    for (Case c : {Case{0, 0}, Case{499, 0}, Case{500, 1}, Case{669, 1}, Case{670, 2}, Case{697, 2},
                   Case{698, 3}, Case{699, 3}, Case{700, -1}, Case{999, -1}}) {
        // The flag is captured by reference: the first call returns the roll under test and clears
        // it. This relies on DrawCardOffer asking for the rarity roll before any other draw.
        bool first = true;
        // The roll first, then the low end of every other draw (kind 0, fewest copies).
        auto draw = [&](int lo, int) {
            if (!first) return lo;
            first = false;
            return c.roll;
        };
        DayShopData offer;
        ShopRules::DrawCardOffer(offer, 4, lists, draw);
        const int id = std::stoi(offer.itemID);
        EXPECT_EQ(id >= 24 ? -1 : id % 4, c.rarity) << "roll " << c.roll;
    }
}

TEST(ShopRulesTest, TheGiftIsStarsOrDiamondsAndDrawsReopenEveryOffer) {
    eng::Random random(7);
    auto draw = [&](int a, int b) { return random.Range(a, b); };
    std::set<int> stars, diamonds;
    for (int i = 0; i < 300; ++i) {
        std::vector<DayShopData> offers = DefaultDayShopDatas();
        // Marked as sold beforehand, so an offer that the draw fails to reopen is noticed.
        for (auto& o : offers) o.isSell = 1;
        ShopRules::DrawDayShop(offers, 6, Lists(), draw);
        for (const auto& o : offers) EXPECT_EQ(o.isSell, 0);
        EXPECT_EQ(offers[0].price, 0);
        (offers[0].itemID == "star" ? stars : diamonds).insert(offers[0].cnt);
    }
    // Comparing whole sets demands that each listed amount turns up within the 300 draws and that
    // no other amount does.
    EXPECT_EQ(stars, (std::set<int>{100, 200, 300}));
    EXPECT_EQ(diamonds, (std::set<int>{5, 10, 15}));
}

TEST(ShopRulesTest, ADrawFromShortListsStaysInsideThem) {
    eng::Random random(3);
    auto draw = [&](int a, int b) { return random.Range(a, b); };
    // Six kinds are unlocked but each rarity has only one card, and the upgrade list is empty. An
    // index taken from the kind alone would run past the end, and an upgrade roll still has to
    // yield one of the four cards.
    ShopRules::DayShopLists lists{{"0"}, {"1"}, {"2"}, {"3"}, {}};
    for (int i = 0; i < 500; ++i) {
        DayShopData offer;
        ShopRules::DrawCardOffer(offer, 6, lists, draw);
        EXPECT_TRUE(offer.itemID == "0" || offer.itemID == "1" || offer.itemID == "2" || offer.itemID == "3")
            << offer.itemID;
    }
}

TEST(ShopRulesTest, CountdownShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(ShopRules::Countdown(599), "09:59");
    EXPECT_EQ(ShopRules::Countdown(300), "05:00");
    EXPECT_EQ(ShopRules::Countdown(59), "00:59");
    EXPECT_EQ(ShopRules::Countdown(0), "00:00");
    // A time that has already passed shows as zero, without a minus sign.
    EXPECT_EQ(ShopRules::Countdown(-4), "00:00");
}

}  // namespace
