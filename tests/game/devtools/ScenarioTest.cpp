// The developer scenarios on the real scene: each reaches the moment the screenshots and the frame
// timing rely on, through the game's own operations, and an unknown name changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/EndPos.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/devtools/Scenarios.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/ChapterSelectPanel.h"
#include "game/stages/Map.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageView.h"
#include "game/ui/GameClosePanel.h"
#include "game/ui/PanelStack.h"
#include "harness/Harness.h"

namespace {

// Checks developer scenarios by running each on its own harness and looking at the game it leaves
// behind. Each table row names a scenario, the game time to let pass and a check; one shared test
// body applies the scenario, runs that time and hands the harness to the check. The checks read
// the live scene and the saved record side by side, using two helpers that count active enemies
// and collect the cats standing on slots. A last test covers names: malformed or unknown ones are
// refused, and a refusal leaves the record and the quit panel as they were.
int ActiveEnemies(const GameManager& gm, bool boss) {
    int n = 0;
    // Index 20 of the list counts as the boss: with boss true only that entry can pass, with boss
    // false every entry but that one. A list of 20 or fewer therefore gives 0 bosses.
    for (size_t i = 0; i < gm.fight().enemies.size(); ++i)
        if (gm.fight().enemies[i]->activeSelf() && (i == 20) == boss) ++n;
    return n;
}

// Empty slots are skipped and slot order is kept, so the size is the number of occupied slots. The
// pointers are only borrowed from the slots; the checks use them at once, with no frames run in
// between.
std::vector<Cat*> CatsOn(const std::vector<CatSlot*>& slots) {
    std::vector<Cat*> cats;
    for (CatSlot* s : slots)
        if (s->cat) cats.push_back(s->cat);
    return cats;
}

// The name serves twice, as the argument of ApplyScenario and as the test's suffix, so two rows
// may not share one.
struct ScenarioCase {
    std::string name;
    double seconds;  // game time run after the scenario is set
    std::function<void(purr::Harness&)> check;
};

class ScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(ScenarioTest, ReachesItsMoment) {
    const ScenarioCase& c = GetParam();
    purr::Harness h;
    h.RunFrames(1);  // the program sets a scenario after the scene's first frame
    // A refused scenario stops the case here, as the check would otherwise judge the untouched
    // opening scene.
    ASSERT_TRUE(devtools::ApplyScenario(h.gm(), c.name));
    h.RunSeconds(c.seconds);
    // An ASSERT inside a check returns from that check alone, so this call has to stay the last
    // step.
    c.check(h);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScenarioTest,
    ::testing::Values(
        ScenarioCase{"fresh", 3,
                     [](purr::Harness& h) {
                         EXPECT_EQ(h.record().stage, 1);
                         EXPECT_TRUE(CatsOn(h.gm().board().allSlots).empty());
                         EXPECT_FALSE(h.gm().panelStack().gameClosePanel->activeSelf());
                     }},
        ScenarioCase{"busy", 9,
                     [](purr::Harness& h) {
                         GameManager& gm = h.gm();
                         EXPECT_EQ(h.record().stage, 22);
                         const auto fighters = CatsOn(gm.board().fieldSlots);
                         // The element count below only means something with exactly six cats,
                         // hence the hard stop.
                         ASSERT_EQ(fighters.size(), 6u);
                         std::set<int> elements;
                         // The set drops repeats: six cats with two of one type would leave 5
                         // entries and fail.
                         for (Cat* cat : fighters) elements.insert(cat->type);
                         EXPECT_EQ(elements.size(), 6u) << "one fighter of each element";
                         EXPECT_GE(ActiveEnemies(gm, false), 12) << "a dozen enemies on the road";
                         EXPECT_FALSE(gm.stages().isFail) << "the wave is still walking, not leaked";
                         // The placements went through the record like a player's.
                         int recorded = 0;
                         // The comparison adds 1 or 0. The total of 11 is more than the six
                         // fighters on the field, so the record also counts cats that stand
                         // elsewhere.
                         for (const SlotData& d : h.record().slotDatas) recorded += d.isCat == 1;
                         EXPECT_EQ(recorded, 11);
                     }},
        ScenarioCase{"busy@13", 3,
                     [](purr::Harness& h) {
                         GameManager& gm = h.gm();
                         // The number after '@' changes the map only; the stage stays 22 and the
                         // six fighters stay, as in plain "busy".
                         EXPECT_EQ(gm.stages().map->chapter, 13) << "the fight on chapter 13's map";
                         EXPECT_EQ(h.record().stage, 22);
                         EXPECT_EQ(CatsOn(gm.board().fieldSlots).size(), 6u);
                     }},
        ScenarioCase{"boss", 6,
                     [](purr::Harness& h) {
                         GameManager& gm = h.gm();
                         EXPECT_EQ(h.record().stage, 25);
                         EXPECT_TRUE(gm.stages().isBossStage);
                         // Exactly one boss and no ordinary enemy: the two calls split the same
                         // list at index 20.
                         EXPECT_EQ(ActiveEnemies(gm, true), 1);
                         EXPECT_EQ(ActiveEnemies(gm, false), 0);
                         EXPECT_EQ(gm.fight().enemyType, 5)
                             << "the row's boss icon gives the boss its element";
                     }},
        ScenarioCase{"lost", 0.6,
                     [](purr::Harness& h) {
                         GameManager& gm = h.gm();
                         EXPECT_EQ(h.record().bossFail, 1);
                         EXPECT_EQ(h.record().stage, 24) << "a lost boss sends the player back one stage";
                         EXPECT_TRUE(gm.stages().stageView->bossFightBtn->activeSelf());
                         EXPECT_TRUE(gm.stages().map->endPos->IsAlarmed()) << "the home still pulses red";
                         // The mask pointer may be null, so it is tested first; a missing mask and
                         // a hidden one both pass.
                         EXPECT_FALSE(gm.board().makeBtnMask && gm.board().makeBtnMask->activeSelf());
                     }},
        ScenarioCase{"quit", 1.5,
                     [](purr::Harness& h) {
                         EXPECT_TRUE(h.gm().panelStack().gameClosePanel->activeSelf());
                         EXPECT_TRUE(GameManager::isStop);
                         // Time has run for 1.5 seconds by now, so an enemy would show here if the
                         // stage had gone on.
                         EXPECT_EQ(ActiveEnemies(h.gm(), false), 0) << "the stage waits while the panel is open";
                     }},
        ScenarioCase{"chapter", 2.5,
                     [](purr::Harness& h) {
                         ChapterPanel* panel = h.gm().stages().chapterPanel;
                         EXPECT_TRUE(panel->activeSelf());
                         EXPECT_EQ(h.record().stage, 12);
                         // The screen opens with the player's chapter (the first) in view.
                         ASSERT_FALSE(panel->chapterSelectPanels.empty());
                         // The panel's screen point must lie between 0 and 640, the left half of a
                         // screen 1280 wide.
                         const eng::Vec2 first = h.ScreenPointOf(panel->chapterSelectPanels[0]);
                         EXPECT_GT(first.x, 0);
                         EXPECT_LT(first.x, 1280 / 2);
                     }},
        ScenarioCase{"merge", 1,
                     [](purr::Harness& h) {
                         const auto cats = CatsOn(h.gm().board().makeSlots);
                         ASSERT_EQ(cats.size(), 2u) << "the merged cat and the summoned one";
                         // A multiset ignores the order of the slots but keeps repeats, so {4, 1}
                         // passes while {1, 1} fails.
                         std::multiset<int> grades;
                         for (Cat* cat : cats) grades.insert(cat->grade);
                         EXPECT_EQ(grades, (std::multiset<int>{1, 4}));
                     }}),
    [](const ::testing::TestParamInfo<ScenarioCase>& info) {
        // Test names may hold only letters, digits and underscores, so "busy@13" becomes
        // "busy_13".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '@') c = '_';
        return name;
    });

TEST(ScenarioNamesTest, UnknownNameChangesNothing) {
    purr::Harness h;
    h.RunFrames(1);
    const int stage = h.record().stage;
    // "bossy" begins with the valid name "boss": a matching start is not enough.
    EXPECT_FALSE(devtools::ApplyScenario(h.gm(), "bossy"));
    EXPECT_FALSE(devtools::IsScenario(""));
    // The chapter suffix must be a short plain number: empty, lettered, three-digit and signed
    // ones are all refused.
    for (const char* name : {"busy@", "busy@x", "busy@123", "busy@-1"}) EXPECT_FALSE(devtools::IsScenario(name)) << name;
    // A chapter without a map: refused before anything changes.
    EXPECT_TRUE(devtools::IsScenario("busy@99"));
    // IsScenario judges only the form of the name, so "busy@99" passes there and is turned down
    // here, when the map is needed.
    EXPECT_FALSE(devtools::ApplyScenario(h.gm(), "busy@99"));
    EXPECT_EQ(h.record().chapter, 0);
    EXPECT_FALSE(h.gm().panelStack().gameClosePanel->activeSelf());
    EXPECT_EQ(h.record().stage, stage);
    for (const std::string& name : devtools::ScenarioNames()) EXPECT_TRUE(devtools::IsScenario(name)) << name;
}

}  // namespace
