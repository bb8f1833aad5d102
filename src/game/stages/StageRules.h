// The stage rules that need no scene: the five-stage row, chapter ends, the reward gauge, roads per
// enemy, the first-run wave sizes and the failure outcome. GameManager's stage operations call these.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace StageRules {

// A uniform integer draw in a..b-1 (a when b <= a), the game's Random(a, b) over ints.
using IntDraw = std::function<int(int a, int b)>;

// Stage number shown on icon `icon` (0..4) of the row that holds `stage`.
int RowStage(int stage, int icon);

// Elements of the row rolled when a boss box is closed; `stage` is the first stage of the new row.
std::array<int, 5> NextStageRow(int stage, int unlockedTypeCnt, const IntDraw& draw);

// Elements of the row rolled when a chapter box is closed (the first row of a new chapter).
std::array<int, 5> NextChapterRow(int stage, int unlockedTypeCnt, const IntDraw& draw);

// True when the boss of the row holding `stage` ends a chapter.
bool IsChapterEndRow(int stage, const std::vector<int>& chapterFirstStages);

// Road choice for the 21 enemies of a wave: true = alternative road. `draw` is a uniform float 0..1
// that picks which road the first block of five takes; blocks of five alternate after it and the boss
// (index 20) takes the road of the first block.
std::array<bool, 21> AlternativeRoads(bool hasAlternativeRoad, float draw);

// Stars paid when the third stage of a row is cleared; `stage` is the advanced stage number.
int StarReward(int stage);

// Reward gauge after clearing a stage with s = cleared stage mod 5: the fill it tweens to and the
// stage icon whose label names where the next reward falls.
struct GaugeStep {
    float fill;
    int labelIcon;
};
GaugeStep GaugeAfterClear(int clearedStageMod5);

// Reward gauge at start-up, by the current stage mod 5.
struct GaugeAtStart {
    float fill;
    int labelIcon;
    bool boxGauge;  // the boss/chapter box pictures instead of the star ones
};
GaugeAtStart GaugeOnStart(int stageMod5);

// First-run wave size of a stage, when that stage sets one (stages without a hook keep the last size).
std::optional<int> FirstRunEnemyCnt(int stage);

// Deployed kind a first-run stage adds (stages 3, 4 and 6), when it has one.
std::optional<int> FirstRunKindUnlock(int stage);

// Boss-explanation index (0..5) of stages 25, 30, 35, 40, 205, 305; its flag is firstTutorial[index + 3].
std::optional<int> FirstRunBossExplanation(int stage);

// What a failed wave leads to.
struct FailOutcome {
    bool setFailStage = false;  // isFailStage becomes 1
    int giftPanelId = 0;        // 0 none, 3 consolation gift, 4 boss retry offer
    bool loseBoss = false;      // bossFail = 1, back one stage, boss-fight button shown
    bool needsRoll = false;     // the outcome used a 0..9 draw
};
// `roll` is called (once, for a 0..9 draw) only when a repeated failure needs it.
FailOutcome DecideFailure(int stage, bool isBossStage, int isFailStage, const std::function<int()>& roll);

// The wave size of a stage in a run after a rebirth: entry stage − 1 of `sizes` (the scene's ramp for
// the first stages, when the board has few field slots again), `laterCnt` after the ramp; at most 20.
int RebirthRunEnemyCnt(int stage, const std::vector<int>& sizes, int laterCnt);

// True when the cleared stage advances the stage number (the stage before a lost boss repeats).
bool ClearAdvancesStage(int clearedStage, int bossFail);

// Horizontal scroll position of the chapter panel that shows chapter `id`.
float ChapterScrollPosition(int id);

// A chapter entry's progress: count of n stages done and the fill 0..1.
struct ChapterProgress {
    int count;
    int total;
    float fill;
};
ChapterProgress ChapterEntryProgress(int stage, int startStage, int endStage);

// The stage range of chapter `chapter` (0-based) from the chapter ends: {start, end}; the first chapter
// starts at 1. Empty when the chapter is beyond the list.
std::optional<std::array<int, 2>> ChapterRange(int chapter, const std::vector<int>& chapterFirstStages);

}  // namespace StageRules
