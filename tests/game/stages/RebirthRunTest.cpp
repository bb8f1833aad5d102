// A run after a rebirth starts with one field slot again: its first waves are small, its first wave
// waits for the first summon, and a stage failed three times in a row tells the player what gets past
// it.
#include <algorithm>

#include "StageFixture.h"
#include "game/collection/CatPanel.h"
#include "game/board/Board.h"
#include "game/collection/Collection.h"
#include "game/combat/Fight.h"
#include "game/localisation/TextManager.h"
#include "game/shop/WarningPanel.h"
#include "game/stages/StageFlow.h"

namespace {

class RebirthRunTest : public StageTest {
  protected:
    // Plays the current stage, killing every enemy as it appears, and returns how many were released.
    int ReleasedInAClearedWave() {
        const int clears = h.CountSound("StageClear");
        int released = 0;
        const bool cleared = RunUntil(
            [&] {
                for (size_t i = 0; i + 1 < gm().fight().enemies.size(); ++i) {
                    Enemy* e = gm().fight().enemies[i];
                    if (!e->activeSelf()) continue;
                    released = std::max(released, static_cast<int>(i) + 1);
                    e->Die();
                }
                return h.CountSound("StageClear") > clears;
            },
            40);
        EXPECT_TRUE(cleared);
        return released;
    }

    // Lets the next wave come on and walks its first enemy to the end of the road.
    void FailOnce() {
        ASSERT_TRUE(RunUntil([&] { return !gm().fight().aliveEnemies.empty(); }, 12));
        LeakOneEnemy();
        RunUntil([&] { return gm().fight().aliveEnemies.empty() && !gm().stages().isFail; }, 6);
        h.RunSeconds(0.5);
    }

    bool HintShown() {
        WarningPanel* w = WarningPanel::Instance;
        return w && w->activeSelf() && w->id == WarningPanel::kCrowdHint;
    }
};

TEST_F(RebirthRunTest, TheFirstWavesOfALaterRunAreSmall) {
    struct Case {
        int stage, rebirthCnt, released;
    };
    // The first run's sizes come from its own hooks and the scene's full wave; a later run follows
    // the scene's ramp for its first stages, then the scene's later-run wave (smaller than the full
    // one, since a later run's hit points are several times the first run's).
    for (const Case c : {Case{1, 1, 5}, Case{2, 1, 8}, Case{3, 2, 12}, Case{4, 1, 15},
                         Case{7, 1, 18}, Case{301, 3, 18}, Case{1, 0, 8}}) {
        Place(0, 1, 0);
        PlayStage(c.stage, c.rebirthCnt);
        EXPECT_EQ(ReleasedInAClearedWave(), c.released) << "stage " << c.stage << ", rebirths " << c.rebirthCnt;
        Hold();
    }
}

TEST_F(RebirthRunTest, TheFirstWaveAfterARebirthWaitsForTheFirstSummon) {
    ASSERT_TRUE(gm().board().makeCats.empty());
    PlayStage(1, 1);
    h.RunSeconds(20);
    EXPECT_TRUE(gm().fight().aliveEnemies.empty()) << "no enemy walks against an empty board";
    Place(0, 1, 0);
    EXPECT_TRUE(RunUntil([&] { return !gm().fight().aliveEnemies.empty(); }, 3));
}

TEST_F(RebirthRunTest, ThreeFailuresInARowAfterARebirthPointToTheCrowdHittingKinds) {
    Place(0, 1, 0);
    PlayStage(2, 1);
    FailOnce();
    FailOnce();
    EXPECT_FALSE(HintShown()) << "two failures say nothing";
    FailOnce();
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(WarningPanel::Instance->descText->GetText(), TextManager::Instance->GetOther(43));
    EXPECT_TRUE(GameManager::isStop) << "the hint holds the game while it is read";
    // Its button opens the collection.
    WarningPanel::Instance->BuyBtnClick();
    h.RunSeconds(0.5);
    EXPECT_TRUE(gm().collection().catPanel->activeSelf());
}

TEST_F(RebirthRunTest, NoHintInTheFirstRunOrWhenAClearBreaksTheRun) {
    // The first run: three failures of stage 2 say nothing.
    Place(0, 1, 0);
    PlayStage(2, 0);
    for (int i = 0; i < 3; ++i) FailOnce();
    EXPECT_FALSE(HintShown());
    // After a rebirth, two failures, a clear, and two more failures are no three in a row.
    PlayStage(3, 1);
    FailOnce();
    FailOnce();
    Hold();
    info().stage = 3;
    gm().stages().StageClear();
    PlayStage(3, 1);
    FailOnce();
    FailOnce();
    EXPECT_FALSE(HintShown());
}

}  // namespace
