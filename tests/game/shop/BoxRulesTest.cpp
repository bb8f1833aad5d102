// Box contents: guaranteed and rolled draws by box type, the draws a box gives, the odds of the boss
// boxes, the order pending boxes open in, and the tables read from the scene settings.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/Random.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/MyInfo.h"
#include "game/core/SceneSettings.h"
#include "game/shop/BoxRules.h"

namespace {

using BoxRules::ItemType;

// Adapts the engine's generator to the draw function the rules take. It holds a reference, so the
// generator must outlive the result, and successive draws continue one sequence instead of
// restarting it.
BoxRules::IntDraw From(eng::Random& r) {
    return [&r](int a, int b) { return r.Range(a, b); };
}

// A draw that answers the scripted rolls in order (then the low end of each range).
struct Script {
    std::deque<int> rolls;
    BoxRules::IntDraw Draw() {
        // The function refers back to this Script, which must stay in place while it is used. Each
        // call takes one roll off the front.
        return [this](int a, int b) {
            if (rolls.empty()) return a;
            const int v = rolls.front();
            rolls.pop_front();
            // A scripted roll must fit the range the rules ask for, low end included and high end
            // excluded. A script that no longer matches the order of the draws tends to fail here
            // first.
            EXPECT_GE(v, a);
            EXPECT_LT(v, b);
            return v;
        };
    }
};

TEST(BoxDraws, EveryBoxKindGivesItsGuaranteedDrawsAndItsNumberOfDraws) {
    struct Case {
        int boxid, minDraws, maxDraws;
        std::vector<ItemType> guaranteed;
    };
    const Case cases[] = {
        {0, 3, 6, {ItemType::normal}},
        {1, 4, 7, {ItemType::normal, ItemType::rare}},
        {2, 5, 8, {ItemType::normal, ItemType::rare, ItemType::epic}},
        {3, 6, 9, {ItemType::normal, ItemType::rare, ItemType::epic, ItemType::legend}},
    };
    const BoxRules::BoxTables tables = BoxRules::BoxTables::Defaults();
    MyInfo info;
    // A fixed seed makes the run repeatable, so a failure can be reproduced.
    eng::Random random(7);
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int n = 0; n < 400; ++n) {
            const auto opening = BoxRules::OpenAs(c.boxid, From(random));
            ASSERT_EQ(opening.type, c.boxid);
            // cnt is the index of the last draw, not the number of draws: box 0 with cnt 2 to 5
            // gives 3 to 6 draws.
            const int draws = opening.cnt + 1;
            ASSERT_GE(draws, c.minDraws) << "box " << c.boxid;
            ASSERT_LE(draws, c.maxDraws) << "box " << c.boxid;
            seen[draws] += 1;
            for (int i = 0; i < static_cast<int>(c.guaranteed.size()); ++i) {
                // Draw numbers below the size of the guaranteed list have a fixed kind, in the
                // order of the list. In each box the minimum is two more than that, so at least
                // two draws are rolled.
                const auto d = BoxRules::DrawOne(opening.type, i, info, tables, From(random));
                ASSERT_EQ(d.kind, c.guaranteed[i]) << "box " << c.boxid << " draw " << i;
            }
        }
        // Each box has four possible counts, for example 3, 4, 5 and 6, and 400 openings are
        // plenty to meet all of them.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxDraws - c.minDraws + 1)) << "every count occurs";
    }
}

TEST(BoxDraws, GuaranteedCatDrawsGiveTheBoxTypesCopiesAndALegendRevealOneCard) {
    BoxRules::BoxTables tables = BoxRules::BoxTables::Defaults();
    // The row is the box type and the column the guaranteed draw. Draw 1 of box 2 reads 3 copies,
    // and draw 2 of box 3 reads 2.
    tables.counts = {{{1, 1, 1}, {3, 2, 1}, {5, 3, 2}, {8, 4, 2}}};
    MyInfo info;
    eng::Random random(3);
    const auto rare = BoxRules::DrawOne(2, 1, info, tables, From(random));
    EXPECT_EQ(rare.cnt, 3);
    // A card number holds two things: the remainder by 4 is the rarity and the quotient is the
    // element. Card 9 is element 2 with rarity 1, a rare one.
    EXPECT_EQ(std::stoi(rare.itemid) % 4, 1);
    const auto epic = BoxRules::DrawOne(3, 2, info, tables, From(random));
    EXPECT_EQ(epic.cnt, 2);
    EXPECT_EQ(std::stoi(epic.itemid) % 4, 2);
    const auto reveal = BoxRules::DrawOne(3, 3, info, tables, From(random));
    EXPECT_TRUE(reveal.itemid.empty()) << "the card of a reveal is drawn when the cover has turned";
    // The legend card comes from its own call, after the reveal draw, and gives a single copy
    // although the table has larger counts.
    const auto legend = BoxRules::LegendCard(info, tables, From(random));
    EXPECT_EQ(legend.cnt, 1);
    EXPECT_EQ(std::stoi(legend.itemid) % 4, 3);
}

TEST(BoxDraws, RolledDrawsAtTheEdgesOfTheirRanges) {
    struct Case {
        int type;
        std::deque<int> rolls;  // the roll, then what the result draws
        ItemType kind;
        int cnt;  // -1: a cat card, any count
    };
    // Neighbouring rolls pin each border: for type 0, 24 is still normal and 25 is rare. Item
    // draws take their count from the second roll, and star draws multiply it by 100, so 4 gives
    // 400. A legend needs no further roll, since its card is drawn later.
    const Case cases[] = {
        {0, {24, 0}, ItemType::normal, -1},
        {0, {25, 0}, ItemType::rare, -1},
        {0, {39, 0}, ItemType::rare, -1},
        {0, {40, 2, 0}, ItemType::item, 2},
        {0, {69, 1, 0}, ItemType::item, 1},
        {0, {70}, ItemType::cash, 100},       // makeCash 10 × 10
        {0, {89, 4}, ItemType::star, 400},
        {0, {90}, ItemType::dia, 5},
        {1, {36, 0}, ItemType::rare, -1},
        {1, {37, 0}, ItemType::epic, -1},
        {1, {40, 4, 0}, ItemType::item, 4},
        {1, {79}, ItemType::cash, 200},
        {1, {80, 6}, ItemType::star, 600},
        {1, {99, 2}, ItemType::dia, 15},
        {2, {397, 0}, ItemType::epic, -1},
        {2, {398}, ItemType::legend, 1},
        {2, {399}, ItemType::legend, 1},
        {2, {400, 6, 0}, ItemType::item, 6},
        {2, {700}, ItemType::cash, 300},
        {2, {899, 8}, ItemType::star, 800},
        {2, {900, 3}, ItemType::dia, 40},
        {3, {200, 0}, ItemType::rare, -1},
        {3, {699, 8, 0}, ItemType::item, 8},
        {3, {799}, ItemType::cash, 500},
        {3, {800, 12}, ItemType::star, 1200},
        {3, {999, 1}, ItemType::dia, 40},
    };
    const BoxRules::BoxTables tables = BoxRules::BoxTables::Defaults();
    MyInfo info;
    // Cash is a multiple of this value that grows with the type: 10, 20, 30 and 50 times, which
    // gives 100, 200, 300 and 500.
    info.makeCash = 10;
    for (const Case& c : cases) {
        Script script{c.rolls};
        // Draw number 4 lies past the guaranteed draws of all four types (box 3 has 0 to 3), so
        // the result depends on the roll.
        const auto d = BoxRules::DrawOne(c.type, 4, info, tables, script.Draw());
        EXPECT_EQ(d.kind, c.kind) << "type " << c.type << " roll " << c.rolls.front();
        if (c.cnt >= 0) {
            EXPECT_EQ(d.cnt, c.cnt) << "type " << c.type << " roll " << c.rolls.front();
        }
        // Leftover rolls would mean that the rules drew fewer numbers than the case lists.
        EXPECT_TRUE(script.rolls.empty()) << "type " << c.type << " roll " << c.rolls.front();
    }
}

TEST(BoxDraws, CatDrawsComeOnlyFromTheOpenElements) {
    const BoxRules::BoxTables tables = BoxRules::BoxTables::Defaults();
    MyInfo info;
    info.unlockedTypeCnt = 4;
    eng::Random random(11);
    std::map<int, int> elements;
    for (int n = 0; n < 2000; ++n) {
        // Draws 0 to 2 of box 3 are guaranteed cats with a card number. Draw 3 is the legend
        // reveal with an empty id, on which std::stoi would throw.
        const auto d = BoxRules::DrawOne(3, n % 3, info, tables, From(random));
        elements[std::stoi(d.itemid) / 4] += 1;
    }
    // With four elements open the quotients must be exactly 0 to 3. Both the number of elements
    // seen and the highest one are checked.
    EXPECT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements.rbegin()->first, 3) << "no electric or dark cat before they open";
}

TEST(BoxDraws, BossAndChapterBoxesOpenAsTheirKindsWithTheirOdds) {
    eng::Random random(20240310);
    // With 40000 openings the standard deviation of a share is at most 0.0025, so the margin of
    // 0.01 is at least four of them.
    constexpr int kN = 40000;
    std::map<int, int> boss, lastBoss;
    for (int n = 0; n < kN; ++n) {
        boss[BoxRules::OpenAs(BoxRules::kBossBox, From(random)).type] += 1;
        lastBoss[BoxRules::OpenAs(BoxRules::kLastBossBox, From(random)).type] += 1;
    }
    // Reading a map with [] adds a missing type as zero, so the map cannot be const. The size
    // checks show that no type besides the listed ones came up.
    auto share = [](std::map<int, int>& m, int type) { return static_cast<double>(m[type]) / kN; };
    EXPECT_NEAR(share(boss, 1), 0.15, 0.01);
    EXPECT_NEAR(share(boss, 0), 0.85, 0.01);
    EXPECT_EQ(boss.size(), 2u);
    EXPECT_NEAR(share(lastBoss, 1), 0.50, 0.01);
    EXPECT_NEAR(share(lastBoss, 2), 0.40, 0.01);
    EXPECT_NEAR(share(lastBoss, 3), 0.10, 0.01);
    EXPECT_EQ(lastBoss.size(), 3u);
}

TEST(BoxPending, ChapterBeforeBossBeforeLegendDiamondAndGold) {
    struct Case {
        int gold, dia, legend, boss, lastBoss, next;
    };
    // Only whether a box is pending matters, not how many: two legend boxes still wait behind one
    // boss box. A negative count is treated as none.
    for (const Case& c : {Case{0, 0, 0, 0, 0, -1}, Case{1, 1, 0, 0, 0, 2}, Case{3, 0, 0, 0, 0, 1},
                          Case{1, 1, 1, 0, 0, 3}, Case{1, 0, 2, 1, 0, 4}, Case{0, 0, 0, 1, 1, 5},
                          Case{-2, 0, 0, 0, 0, -1}}) {
        MyInfo info;
        info.goldBoxCnt = c.gold;
        info.diaBoxCnt = c.dia;
        info.legendBoxCnt = c.legend;
        info.bossBoxCnt = c.boss;
        info.lastBossBoxCnt = c.lastBoss;
        EXPECT_EQ(BoxRules::NextPendingBox(info), c.next)
            << c.gold << c.dia << c.legend << c.boss << c.lastBoss;
    }
}

TEST(BoxGrant, MoneySaturatesAndAnUnknownCardGrantsNothing) {
    MyInfo info;
    // Only 5 below the limit, so adding 100 would overflow a signed integer. The grant has to stop
    // at the maximum.
    info.star = INT32_MAX - 5;
    BoxRules::Draw star{ItemType::star, "star", 100};
    BoxRules::Grant(info, star);
    EXPECT_EQ(info.star, INT32_MAX);
    const MyInfo before = info;
    // Cat cards run from 0 to 23, so 31 names none. "1x" starts with a number, which std::stoi
    // alone would accept as 1, so the whole text has to be numeric. The record is compared as a
    // whole to show that nothing changed.
    BoxRules::Grant(info, BoxRules::Draw{ItemType::rare, "31", 3});
    BoxRules::Grant(info, BoxRules::Draw{ItemType::rare, "1x", 3});
    EXPECT_EQ(info, before);
}

TEST(BoxTables, ShippedTablesAreCompleteAndEveryBadTableIsReportedByKey) {
    const auto shipped = std::filesystem::path(PURR_SOURCE_ASSETS) / SceneSettings::kResourcePath;
    std::vector<ContentError> errors;
    const SceneSettings settings = SceneSettings::Load(shipped, errors);
    // Loading must succeed first, since the table check below adds to the same list and its errors
    // would otherwise be mixed with those of the file.
    ASSERT_TRUE(errors.empty());
    const auto tables = BoxRules::BoxTables::FromSettings(settings, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.Line();
    EXPECT_EQ(tables.cats[3], (std::vector<int>{3, 7, 11, 15, 19, 23}));

    struct Case {
        const char* key;
        const char* value;  // nullptr: the key is left out
    };
    // Each case breaks one rule: a missing key, too few cards, a card of another rarity (21 leaves
    // 1, not 2), text in place of a list, an item outside 24 to 27, an empty list, two counts
    // where three are needed, a zero count and a fraction.
    const Case cases[] = {
        {"rareCats", nullptr},         {"rareCats", "[1, 5, 9, 13, 17]"}, {"epicCats", "[2, 6, 10, 14, 18, 21]"},
        {"legendCats", "\"3\""},       {"items", "[24, 28]"},             {"items", "[]"},
        {"goldCnt", "[3, 2]"},         {"diaCnt", "[5, 0, 1]"},           {"normalCnt", "[1, 1.5, 1]"},
    };
    const BoxRules::BoxTables defaults = BoxRules::BoxTables::Defaults();
    for (const Case& c : cases) {
        std::string box = "{";
        const char* keys[] = {"normalCats", "rareCats", "epicCats", "legendCats", "items",
                              "normalCnt", "goldCnt", "diaCnt", "legendCnt"};
        // Runs parallel to the keys above, so both lists must keep the same order. The values
        // equal the built-in tables, which lets the checks at the end compare whole tables with
        // the defaults.
        const char* good[] = {"[0,4,8,12,16,20]", "[1,5,9,13,17,21]", "[2,6,10,14,18,22]", "[3,7,11,15,19,23]",
                              "[24,25,26,27]", "[2,1,1]", "[3,2,1]", "[5,3,1]", "[8,4,2]"};
        bool first = true;
        for (int k = 0; k < 9; ++k) {
            const bool isCase = std::string(keys[k]) == c.key;
            // A case without a value leaves its key out of the JSON altogether, which is not the
            // same as an empty list.
            if (isCase && !c.value) continue;
            box += std::string(first ? "" : ",") + "\"" + keys[k] + "\":" + (isCase ? c.value : good[k]);
            first = false;
        }
        box += "}";
        coretest::ErrorLines log;
        std::vector<ContentError> errs;
        const SceneSettings s = SceneSettings::FromText("{\"box\":" + box + "}", "Scene/InGame.json", errs);
        // The text holds only the box section. Whatever loading it reported is dropped, so that
        // just the errors of the box tables are counted.
        errs.clear();
        const auto t = BoxRules::BoxTables::FromSettings(s, errs);
        // Exactly one error shows that the eight good keys pass, and stopping here protects the
        // access to the first entry below.
        ASSERT_EQ(errs.size(), 1u) << c.key << " = " << (c.value ? c.value : "(missing)");
        EXPECT_EQ(errs[0].file, "Scene/InGame.json");
        EXPECT_EQ(errs[0].key, std::string("box.") + c.key);
        EXPECT_TRUE(log.Contains(std::string("box.") + c.key));
        EXPECT_EQ(t.cats, defaults.cats) << "a bad table keeps the built-in one";
        EXPECT_EQ(t.items, defaults.items);
        EXPECT_EQ(t.counts, defaults.counts);
    }
}

}  // namespace
