// Merges that start by themselves need both the boost and the setting; the pause stops picking up,
// shooting and walking.
#include "BoardFixture.h"
#include "game/board/Board.h"

namespace {

TEST_F(BoardTest, PlacementMergesByItselfOnlyWithBoostAndSettingOnAMakeSlot) {
    struct Case {
        bool boost;
        int setting;
        int slot;  // where the second cat lands
        bool merges;
    };
    for (Case c : {Case{false, 1, 1, false}, Case{true, 0, 1, false}, Case{true, 1, 1, true},
                   Case{true, 1, 15, false}}) {
        gm().board().autoMerge = false;
        info().autoMerge = c.setting;
        info().stage = 4;
        Cat* a = Place(4, 2, 0);
        gm().board().autoMerge = c.boost;
        Cat* b = Place(4, 2, c.slot);
        h.RunSeconds(0.6);
        EXPECT_EQ(a->activeSelf() && b->activeSelf(), !c.merges)
            << "boost " << c.boost << " setting " << c.setting << " slot " << c.slot;
        if (c.merges) {
            EXPECT_EQ(a->grade, 3);  // the placed cat slides into the one already there
        }
        for (CatSlot* s : gm().board().allSlots)
            if (s->cat) {
                Cat* cat = s->cat;
                gm().board().RemoveSlotData(s);
                h.scene().pools().Despawn(cat);
            }
    }
}

// A cat placed between two equal ones merges into the lower slot's.
TEST_F(BoardTest, APlacedCatBetweenTwoEqualsMergesIntoTheLowerSlot) {
    info().autoMerge = 1;
    info().stage = 4;
    Cat* low = Place(0, 1, 0);
    Cat* high = Place(0, 1, 2);
    gm().board().autoMerge = true;
    Cat* placed = Place(0, 1, 1);
    h.RunSeconds(0.6);
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_EQ(low->grade, 2);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_EQ(high->grade, 1);
}

// The sweep needs the boost as well as the setting.
TEST_F(BoardTest, TheSweepDoesNothingWithoutTheBoost) {
    info().autoMerge = 1;
    info().stage = 4;
    Cat* c0 = Place(0, 1, 0);
    Cat* c1 = Place(0, 1, 1);
    gm().board().autoMerge = false;
    gm().board().AutoMergeAll();
    h.RunSeconds(0.6);
    EXPECT_FALSE(c0->isUnion || c1->isUnion);
    EXPECT_TRUE(c0->activeSelf() && c1->activeSelf());
}

TEST_F(BoardTest, SweepMergesDisjointPairsInSlotOrder) {
    info().autoMerge = 1;
    info().stage = 4;
    Cat* c0 = Place(0, 1, 0);
    Cat* c1 = Place(0, 1, 1);
    Cat* c2 = Place(0, 1, 2);
    Cat* c3 = Place(0, 1, 3);
    gm().board().autoMerge = true;
    gm().board().AutoMergeAll();
    EXPECT_TRUE(c0->isUnion && c1->isUnion && c2->isUnion &&
                c3->isUnion);  // first into second, third into fourth
    h.RunSeconds(0.6);
    EXPECT_EQ(c1->grade, 2);
    EXPECT_EQ(c3->grade, 2);
    h.RunSeconds(1.0);  // the survivors, now equal, find each other
    int grade3 = 0;
    for (CatSlot* s : gm().board().makeSlots) grade3 += s->cat && s->cat->grade == 3;
    EXPECT_EQ(grade3, 1);
}

TEST_F(BoardTest, SweepOfThreeEqualCatsMergesTheFirstTwoAndLeavesTheThird) {
    info().autoMerge = 1;
    info().stage = 4;
    Cat* c0 = Place(0, 1, 0);
    Cat* c1 = Place(0, 1, 1);
    Cat* c2 = Place(0, 1, 2);
    gm().board().autoMerge = true;
    gm().board().AutoMergeAll();
    EXPECT_TRUE(c0->isUnion && c1->isUnion);
    EXPECT_FALSE(c2->isUnion);
    h.RunSeconds(2);  // the survivor looks again and finds no cat of its new grade
    EXPECT_FALSE(c0->activeSelf());
    EXPECT_GE(c1->grade, 2);
    EXPECT_TRUE(c2->activeSelf());
    EXPECT_EQ(c2->grade, 1);
}

TEST_F(BoardTest, PauseStopsPickingShootingAndWalking) {
    Cat* field = Place(0, 1, 15);
    Cat* waiting = Place(0, 1, 0);
    gm().fight().DevReleaseEnemies(1);
    h.RunSeconds(0.6);
    ASSERT_EQ(gm().fight().aliveEnemies.size(), 1u);
    Enemy* e = gm().fight().aliveEnemies[0];
    Spawn(5, (field->GetPosition() + eng::Vec3(1, 0, 0)).xy(),
          BigInt(1) * BigInt::Pow(10, 40));  // stands in range
    GameManager::isStop = true;
    h.ClearSounds();
    eng::Vec3 at = e->GetPosition();
    h.RunSeconds(3);
    EXPECT_EQ(h.CountSound("Attack"), 0);
    EXPECT_EQ(e->GetPosition(), at);
    h.platform().Press(0, h.ScreenPointOf(waiting));
    h.RunFrames(2);
    EXPECT_EQ(gm().board().selectCat1, nullptr);
    h.platform().Release(0, h.ScreenPointOf(waiting));
    h.RunFrames(1);
    GameManager::isStop = false;
    h.RunSeconds(2);
    EXPECT_GT(h.CountSound("Attack"), 0);
    EXPECT_NE(e->GetPosition(), at);
}

}  // namespace
