// The stage rules that need no scene: row tables, gauge, roads, first-run hooks, failure outcome.
#include "game/stages/StageRules.h"

#include <algorithm>

namespace StageRules {

// Works out stage outcomes as plain values: the functions keep no state and touch no scene, so the
// caller stores and applies what they return. Stages are grouped in rows of five counted from 1,
// so RowStage(23, 4) takes (22 / 5) * 5 + 4 + 1 = 25, the last stage of row 21 to 25.
// IsChapterEndRow builds on that number, and the two row functions fill the same five positions
// with elements. Chance enters through the draw and roll arguments alone, which makes the number
// and order of those calls part of the behaviour.
int RowStage(int stage, int icon) {
    return ((stage - 1) / 5) * 5 + icon + 1;
}

std::array<int, 5> NextStageRow(int stage, int unlockedTypeCnt, const IntDraw& draw) {
    // The three random positions are drawn first, whatever the row, so the draw sequence is the same
    // for every stage.
    const int p = draw(0, 5);
    // The positions may coincide, so a default row gets one to three rolled icons.
    const int q = draw(0, 5);
    const int r = draw(0, 5);
    auto R = [&] { return draw(0, unlockedTypeCnt); };
    // Separate statements fix the order of the two element draws: the first icon, then the third.
    auto setRow = [&](int boss) {
        std::array<int, 5> row{};
        row[0] = R();
        row[1] = 0;
        row[2] = R();
        row[3] = 0;
        row[4] = boss;
        return row;
    };
    // Returns after the three position draws but before any element draw.
    if (stage <= 20) return {0, 0, 0, 0, 0};
    switch (stage) {
        case 21:
            return {1, 0, 0, 0, 1};
        case 26:
            return setRow(2);
        case 31:
            return setRow(3);
        case 36:
            return setRow(4);
        case 201:
            return setRow(5);
        case 301:
            return setRow(6);
        default:
            break;
    }
    std::array<int, 5> row{};
    // With p = 1, q = 1 and r = 3 the row is {0, R, 0, R, 0}. An element is drawn just for the
    // chosen positions, and since the draw starts at 0, a chosen icon can still end up as 0.
    for (int i = 0; i < 5; ++i) row[i] = (i == p || i == q || i == r) ? R() : 0;
    return row;
}

std::array<int, 5> NextChapterRow(int stage, int unlockedTypeCnt, const IntDraw& draw) {
    auto R = [&] { return draw(0, unlockedTypeCnt); };
    std::array<int, 5> row{};
    // Zero doubles as "no fixed boss", which then leaves the fifth icon to a draw; stages 201 and
    // 301 use four draws instead of five.
    const int fixedBoss = stage == 201 ? 5 : stage == 301 ? 6 : 0;
    const int randomCount = fixedBoss ? 4 : 5;
    for (int i = 0; i < randomCount; ++i) row[i] = R();
    if (fixedBoss) row[4] = fixedBoss;
    return row;
}

bool IsChapterEndRow(int stage, const std::vector<int>& chapterFirstStages) {
    // The list is matched against the last stage of the row: for stage 23 it is searched for 25.
    // ChapterRange reads the same entries as chapter ends.
    const int boss = RowStage(stage, 4);
    return std::find(chapterFirstStages.begin(), chapterFirstStages.end(), boss) != chapterFirstStages.end();
}

std::array<bool, 21> AlternativeRoads(bool hasAlternativeRoad, float draw) {
    std::array<bool, 21> roads{};
    if (!hasAlternativeRoad) return roads;
    const bool a = draw < 0.5f;
    // A draw of 0.3 gives true for 0 to 4 and 10 to 14, and false for 5 to 9 and 15 to 19.
    for (int i = 0; i < 20; ++i) roads[i] = ((i / 5) % 2 == 0) ? a : !a;
    roads[20] = a;
    return roads;
}

int StarReward(int stage) {
    // The integer division raises the reward by 20 every five stages: stage 23 pays 20 * 4 + 100 =
    // 180, and the cap of 800 is reached at stage 175.
    return std::min(20 * (stage / 5) + 100, 800);
}

// Must stay in step with GaugeOnStart, which sees the next stage: clearing s = 1 fills to 0.33,
// and a start at s = 2 shows 0.33. A full gauge here (s = 3 or 0) matches an empty one there (s =
// 4 or 1).
GaugeStep GaugeAfterClear(int s) {
    switch (s) {
        case 1:
            return {0.33f, 2};
        case 2:
            return {0.66f, 2};
        case 3:
            return {1.0f, 4};
        case 4:
            return {0.5f, 4};
        default:
            return {1.0f, 2};
    }
}

GaugeAtStart GaugeOnStart(int s) {
    switch (s) {
        case 1:
            return {0.0f, 2, false};
        case 2:
            return {0.33f, 2, false};
        case 3:
            return {0.66f, 2, false};
        case 4:
            return {0.0f, 4, true};
        default:
            return {0.5f, 4, true};
    }
}

int RebirthRunEnemyCnt(int stage, const std::vector<int>& sizes, int laterCnt) {
    // The range test keeps the index valid, as stage 1 reads sizes[0]; stages outside the list use
    // laterCnt. The clamp then lifts a zero or negative size to 1.
    const int cnt = stage >= 1 && stage <= static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(stage - 1)] : laterCnt;
    return std::clamp(cnt, 1, 20);
}

std::optional<int> FirstRunEnemyCnt(int stage) {
    switch (stage) {
        case 1:
        case 2:
            return 8;
        case 3:
            return 12;
        case 4:
            return 15;
        case 21:
            return 20;
        default:
            return std::nullopt;
    }
}

std::optional<int> FirstRunKindUnlock(int stage) {
    switch (stage) {
        case 3:
            return 4;
        case 4:
            return 8;
        case 6:
            return 12;
        default:
            return std::nullopt;
    }
}

std::optional<int> FirstRunBossExplanation(int stage) {
    switch (stage) {
        case 25:
            return 0;
        case 30:
            return 1;
        case 35:
            return 2;
        case 40:
            return 3;
        case 205:
            return 4;
        case 305:
            return 5;
        default:
            return std::nullopt;
    }
}

FailOutcome DecideFailure(int stage, bool isBossStage, int isFailStage, const std::function<int()>& roll) {
    FailOutcome out;
    if (stage <= 4) return out;  // the early stages simply repeat
    // A first failure sets the flag and grants a panel without a roll; later ones depend on the
    // roll.
    if (isFailStage == 0) {
        out.setFailStage = true;
        out.giftPanelId = isBossStage ? 4 : 3;
        out.loseBoss = isBossStage;
        return out;
    }
    out.needsRoll = true;
    const int r = roll();
    // For a 0..9 roll, four values in ten open a panel: 3 does, 4 leaves giftPanelId at 0. A boss
    // stage loses its boss either way.
    if (r <= 3) out.giftPanelId = isBossStage ? 4 : 3;
    out.loseBoss = isBossStage;
    return out;
}

bool ClearAdvancesStage(int clearedStage, int bossFail) {
    // With bossFail at 1, clearing stage 24 returns false, while clearing 25 still advances.
    return !(clearedStage % 5 == 4 && bossFail == 1);
}

float ChapterScrollPosition(int id) {
    if (id <= 0) return 0.0f;
    if (id > 20) return 1.0f;
    // Twenty positions have nineteen gaps, so id 1 maps to 0, id 10 to about 0.47 and id 20 to 1.
    return static_cast<float>(id - 1) / 19.0f;
}

ChapterProgress ChapterEntryProgress(int stage, int startStage, int endStage) {
    const int d = stage - startStage;
    const int n = endStage - startStage + 1;
    if (d <= 0) return {0, n, 0.0f};
    // For stages 21 to 30, stage 23 gives 2 of 10 and a fill of 0.2. Here the stage lies strictly
    // between start and end, so n is at least 3 and the division is sound. The end stage itself
    // falls through to the full result.
    if (stage < endStage) return {d, n, static_cast<float>(d) / static_cast<float>(n)};
    return {n, n, 1.0f};
}

std::optional<std::array<int, 2>> ChapterRange(int chapter, const std::vector<int>& chapterFirstStages) {
    if (chapter < 0 || chapter >= static_cast<int>(chapterFirstStages.size())) return std::nullopt;
    // Each later chapter starts one past the previous end: with ends {30, 60}, chapter 1 is {31,
    // 60}.
    const int start = chapter == 0 ? 1 : chapterFirstStages[chapter - 1] + 1;
    return std::array<int, 2>{start, chapterFirstStages[chapter]};
}

}  // namespace StageRules
