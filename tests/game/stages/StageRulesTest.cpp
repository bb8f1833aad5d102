// The stage row tables, chapter ends, gauge, roads, failure outcomes and chapter progress.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <utility>

#include "game/stages/StageRules.h"

using namespace StageRules;

namespace {

// A draw that hands out scripted values and records the bounds it was asked for.
struct ScriptedDraw {
    // Scripted results, taken from the front, one per call. A test that finds this empty
    // afterwards knows the rule made exactly as many draws as were scripted.
    std::deque<int> values;
    std::vector<std::pair<int, int>> asked;
    // The returned function keeps a pointer to this object, so the ScriptedDraw must outlive it
    // and must not be moved or copied while it is in use.
    IntDraw fn() {
        return [this](int a, int b) {
            asked.emplace_back(a, b);
            EXPECT_FALSE(values.empty()) << "more draws than scripted";
            // The EXPECT above records the failure but does not stop the test, and front() on an
            // empty deque is undefined, so the lower bound stands in as a harmless result.
            if (values.empty()) return a;
            const int v = values.front();
            values.pop_front();
            return v;
        };
    }
};

}  // namespace

// Replays fixed draws through NextStageRow and compares the whole row. Stage 41 scripts p=1, q=4,
// r=1: the repeated 1 names one entry only, so two element draws follow, 3 for entry 1 and 2 for
// entry 4, giving {0, 3, 0, 0, 2}. Stage 46 names entries 4, 0 and 2, yet its elements 1, 2, 3
// land on 0, 2, 4, in entry order and not in the order drawn.
TEST(StageRow, RowTableByStage) {
    struct Case {
        int stage;
        std::deque<int> draws;  // p, q, r, then every R in entry order
        std::array<int, 5> row;
    };
    const Case cases[] = {
        {1, {4, 4, 4}, {0, 0, 0, 0, 0}},
        {16, {0, 1, 2}, {0, 0, 0, 0, 0}},
        {21, {0, 1, 2}, {1, 0, 0, 0, 1}},
        {26, {0, 1, 2, 3, 1}, {3, 0, 1, 0, 2}},
        {31, {0, 1, 2, 0, 2}, {0, 0, 2, 0, 3}},
        {36, {0, 1, 2, 1, 1}, {1, 0, 1, 0, 4}},
        {201, {0, 1, 2, 4, 3}, {4, 0, 3, 0, 5}},
        {301, {0, 1, 2, 2, 5}, {2, 0, 5, 0, 6}},
        // Any other row: entries p, q and r take a fresh element each, the rest none.
        {41, {1, 4, 1, 3, 2}, {0, 3, 0, 0, 2}},
        {46, {4, 0, 2, 1, 2, 3}, {1, 0, 2, 0, 3}},
        {56, {3, 3, 3, 0}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ScriptedDraw d{c.draws, {}};
        EXPECT_EQ(NextStageRow(c.stage, 4, d.fn()), c.row) << "stage " << c.stage;
        EXPECT_TRUE(d.values.empty()) << "stage " << c.stage << " left draws unused";
        // Must be fatal: the next loop indexes the first three recorded bounds. Those pick one of
        // five entries, so they ask for (0, 5); later draws pick an element and ask for the
        // unlocked count, 4.
        ASSERT_GE(d.asked.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(d.asked[i], std::make_pair(0, 5)) << "stage " << c.stage;
        for (size_t i = 3; i < d.asked.size(); ++i)
            EXPECT_EQ(d.asked[i], std::make_pair(0, 4)) << "stage " << c.stage;
    }
}

TEST(StageRow, RandomElementsStayBelowUnlockedCount) {
    std::mt19937 gen(7);
    // Half-open like the real bounds: b itself is never returned. An empty range gives a, which
    // also keeps the modulo from dividing by zero. The fixed seed makes each run draw the same
    // numbers.
    IntDraw draw = [&](int a, int b) { return b <= a ? a : a + static_cast<int>(gen() % (b - a)); };
    std::array<int, 7> seen{};
    for (int i = 0; i < 400; ++i) {
        // Stages run from 41 to 186 in steps of five, each the first of its block. at() throws on
        // an element outside 0..6 instead of writing past the counters.
        for (int e : NextStageRow(41 + 5 * (i % 30), 4, draw)) seen.at(e)++;
        for (int e : NextChapterRow(51, 4, draw)) seen.at(e)++;
    }
    for (int e = 0; e < 4; ++e) EXPECT_GT(seen[e], 0) << "element " << e << " never drawn";
    for (int e = 4; e < 7; ++e) EXPECT_EQ(seen[e], 0) << "element " << e << " drawn with 4 unlocked";
}

TEST(StageRow, ChapterRows) {
    struct Case {
        int stage;
        std::deque<int> draws;
        std::array<int, 5> row;
    };
    // Stage 51 draws all five entries. Stages 201 and 301 draw only four and end on a fixed 5 or
    // 6, so a fifth draw there would run past the script. With 6 unlocked, the fixed 6 of stage
    // 301 is one that no draw could give.
    const Case cases[] = {
        {51, {1, 2, 3, 0, 1}, {1, 2, 3, 0, 1}},
        {201, {4, 0, 1, 2}, {4, 0, 1, 2, 5}},
        {301, {5, 5, 0, 1}, {5, 5, 0, 1, 6}},
    };
    for (const auto& c : cases) {
        ScriptedDraw d{c.draws, {}};
        EXPECT_EQ(NextChapterRow(c.stage, 6, d.fn()), c.row) << "stage " << c.stage;
        EXPECT_TRUE(d.values.empty());
        for (auto& b : d.asked) EXPECT_EQ(b, std::make_pair(0, 6));
    }
}

// When the second argument is the stage's own place in its block of five, RowStage gives the stage
// back: 23 is third in 21..25, so place 2 returns 23. A chapter end marks its whole block, so 46
// to 50 count for the end at 50, while 45 and 51 do not.
TEST(StageRow, RowStagesAndChapterEnds) {
    EXPECT_EQ(RowStage(1, 0), 1);
    EXPECT_EQ(RowStage(5, 4), 5);
    EXPECT_EQ(RowStage(6, 0), 6);
    EXPECT_EQ(RowStage(23, 2), 23);
    EXPECT_EQ(RowStage(25, 4), 25);
    const std::vector<int> ends{50, 100};
    for (int s = 46; s <= 50; ++s) EXPECT_TRUE(IsChapterEndRow(s, ends)) << s;
    for (int s : {1, 45, 51, 95}) EXPECT_FALSE(IsChapterEndRow(s, ends)) << s;
    EXPECT_TRUE(IsChapterEndRow(96, ends));
}

TEST(StageRoads, BlocksOfFiveAlternate) {
    // The draw of 0.1 would put the first five on the alternative road if there were one, so an
    // all-false result shows that the flag overrides the draw.
    EXPECT_EQ(AlternativeRoads(false, 0.1f), (std::array<bool, 21>{})) << "no alternative road: all main";
    for (float draw : {0.2f, 0.7f}) {
        const auto roads = AlternativeRoads(true, draw);
        const bool a = draw < 0.5f;
        // With 0.2, enemies 0-4 take the alternative road, 5-9 the main one, 10-14 the alternative
        // and 15-19 the main one again; 0.7 swaps them.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(roads[i], (i / 5) % 2 == 0 ? a : !a) << "enemy " << i;
        EXPECT_EQ(roads[20], a) << "the boss takes the road of the first five";
    }
}

TEST(StageGauge, StarsAndSteps) {
    // The argument is the advanced stage number: clearing 3 pays 100, 23 pays 180, 178 on pays 800.
    EXPECT_EQ(StarReward(4), 100);
    // From 24 to 174 the reward grows by 600 over 150 stages, four a stage on average. At that
    // rate 10004 would pay 40100, so the last check proves the cap at 800.
    EXPECT_EQ(StarReward(24), 180);
    EXPECT_EQ(StarReward(174), 780);
    EXPECT_EQ(StarReward(179), 800);
    EXPECT_EQ(StarReward(10004), 800);
    // Indexed by the argument of GaugeAfterClear, 0 to 4: the fill the gauge reaches and the icon
    // on its label. Step 4 ends at 0.5, the same fill that GaugeOnStart(0) shows below.
    const std::pair<float, int> steps[5] = {{1.0f, 2}, {0.33f, 2}, {0.66f, 2}, {1.0f, 4}, {0.5f, 4}};
    for (int s = 0; s < 5; ++s) {
        EXPECT_FLOAT_EQ(GaugeAfterClear(s).fill, steps[s].first) << s;
        EXPECT_EQ(GaugeAfterClear(s).labelIcon, steps[s].second) << s;
    }
    EXPECT_TRUE(GaugeOnStart(4).boxGauge);
    EXPECT_TRUE(GaugeOnStart(0).boxGauge);
    EXPECT_FALSE(GaugeOnStart(3).boxGauge);
    EXPECT_FLOAT_EQ(GaugeOnStart(0).fill, 0.5f);
}

TEST(StageFailure, Outcomes) {
    struct Case {
        int stage;
        bool boss;
        int isFailStage;
        int roll;  // -1: no roll may be drawn
        bool setFail;
        int gift;
        bool loseBoss;
    };
    // With isFailStage 0, a loss from stage 5 on gives its gift without a roll. With isFailStage 1
    // a roll decides: 3 still gives the gift and 4 does not, so rolls 0 to 3 win. Losing the boss
    // does not depend on the roll.
    const Case cases[] = {
        {3, false, 0, -1, false, 0, false},  // early stages simply repeat
        {4, false, 1, -1, false, 0, false},
        {7, false, 0, -1, true, 3, false},  // first failure: consolation gift
        {10, true, 0, -1, true, 4, true},   // first boss loss: retry offer always
        {7, false, 1, 3, false, 3, false},  // repeated: 40 % chance
        {7, false, 1, 4, false, 0, false},
        {10, true, 1, 0, false, 4, true},
        {10, true, 1, 9, false, 0, true},  // the boss is lost either way
        {5, true, 0, -1, true, 4, true},
    };
    for (const auto& c : cases) {
        bool rolled = false;
        // The callback notes that it was called, so the test also catches a roll drawn where the
        // outcome is already settled.
        const auto out = DecideFailure(c.stage, c.boss, c.isFailStage, [&] {
            rolled = true;
            return c.roll;
        });
        EXPECT_EQ(rolled, c.roll >= 0) << "stage " << c.stage;
        EXPECT_EQ(out.setFailStage, c.setFail) << "stage " << c.stage;
        EXPECT_EQ(out.giftPanelId, c.gift) << "stage " << c.stage << " roll " << c.roll;
        EXPECT_EQ(out.loseBoss, c.loseBoss) << "stage " << c.stage;
    }
    EXPECT_FALSE(ClearAdvancesStage(9, 1)) << "the stage before a lost boss repeats";
    EXPECT_TRUE(ClearAdvancesStage(9, 0));
    EXPECT_TRUE(ClearAdvancesStage(8, 1));
}

TEST(StageHooks, FirstRunTables) {
    // An optional equals a plain number only when it holds a value, so these comparisons also
    // prove that the stage has an entry.
    EXPECT_EQ(FirstRunEnemyCnt(1), 8);
    EXPECT_EQ(FirstRunEnemyCnt(3), 12);
    EXPECT_EQ(FirstRunEnemyCnt(4), 15);
    EXPECT_EQ(FirstRunEnemyCnt(21), 20);
    EXPECT_FALSE(FirstRunEnemyCnt(5).has_value()) << "stages without a hook keep the last size";
    EXPECT_EQ(FirstRunKindUnlock(3), 4);
    EXPECT_EQ(FirstRunKindUnlock(4), 8);
    EXPECT_EQ(FirstRunKindUnlock(6), 12);
    EXPECT_FALSE(FirstRunKindUnlock(5).has_value());
    EXPECT_EQ(FirstRunBossExplanation(305), 5);
    EXPECT_FALSE(FirstRunBossExplanation(45).has_value());
}

// A later run's wave sizes: the scene's ramp by stage, the later-run wave after it, and values out of the
// wave's range (a hand-edited scene file) cut to 1..20.
TEST(StageHooks, LaterRunWaveSizes) {
    struct Case {
        int stage;
        std::vector<int> ramp;
        int later, expected;
    };
    // The ramp is read at stage - 1: stage 4 takes its fourth value, 15, and stage 5 is past its
    // end and takes the later-run wave. An empty ramp falls through the same way at stage 1. With
    // {0, 99}, stage 1 is raised to 1 and stage 2 cut to 20.
    const Case cases[] = {
        {1, {5, 8, 12, 15}, 18, 5},    {4, {5, 8, 12, 15}, 18, 15}, {5, {5, 8, 12, 15}, 20, 20},
        {5, {5, 8, 12, 15}, 18, 18},   {300, {5, 8, 12, 15}, 17, 17}, {1, {}, 20, 20},
        {2, {0, 99}, 20, 20},          {1, {0, 99}, 20, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebirthRunEnemyCnt(c.stage, c.ramp, c.later), c.expected) << "stage " << c.stage;
}

TEST(Chapters, ScrollAndProgress) {
    EXPECT_FLOAT_EQ(ChapterScrollPosition(0), 0.0f);
    EXPECT_FLOAT_EQ(ChapterScrollPosition(1), 0.0f);
    EXPECT_FLOAT_EQ(ChapterScrollPosition(20), 1.0f);
    // Twenty chapters leave 19 steps between the first and the last, so chapter 10 sits at 9/19.
    // Numbers outside 1..20 are held at the ends, as 0 and 25 show.
    EXPECT_FLOAT_EQ(ChapterScrollPosition(10), 9.0f / 19.0f);
    EXPECT_FLOAT_EQ(ChapterScrollPosition(25), 1.0f);
    struct Case {
        int stage, count;
        float fill;
    };
    // The stage being played is not counted as done, so 25 gives 24 of 50, or 0.48. The last stage
    // is the exception: 50 counts as the full 50, and later stages stay there.
    for (const Case c : {Case{1, 0, 0.0f}, Case{25, 24, 0.48f}, Case{49, 48, 0.96f}, Case{50, 50, 1.0f},
                         Case{120, 50, 1.0f}}) {
        const auto p = ChapterEntryProgress(c.stage, 1, 50);
        EXPECT_EQ(p.count, c.count) << c.stage;
        EXPECT_EQ(p.total, 50);
        EXPECT_FLOAT_EQ(p.fill, c.fill) << c.stage;
    }
    const std::vector<int> ends{50, 100, 150};
    // A chapter starts one past the previous end, so index 2 runs from 101 to 150, and index 0,
    // with no end before it, starts at 1. An index past the list has no range.
    EXPECT_EQ(ChapterRange(0, ends), (std::array<int, 2>{1, 50}));
    EXPECT_EQ(ChapterRange(2, ends), (std::array<int, 2>{101, 150}));
    EXPECT_FALSE(ChapterRange(3, ends).has_value());
}
