// Every drop outcome of a drag with scripted touches, the merge sequence's timings, and recycling.
#include <algorithm>

#include "BoardFixture.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/stages/StageFlow.h"
#include "game/ui/Rewards.h"

namespace {

TEST_F(BoardTest, DropOnAnEqualCatMergesIntoTheTarget) {
    Cat* a = Place(0, 3, 0);
    Cat* b = Place(0, 3, 1);
    info().stage = 4;  // below stage 6 a merge gains exactly one grade
    h.ClearSounds();
    DragSlotToSlot(0, 1);
    h.RunSeconds(0.5);
    EXPECT_EQ(Slot(1)->cat, b);
    EXPECT_EQ(b->grade, 4);
    EXPECT_EQ(b->damage, GetGradeDamage(20, 3) * 15 / 10);
    EXPECT_EQ(Slot(0)->cat, nullptr);
    EXPECT_FALSE(a->activeSelf());  // back in its pool
    EXPECT_EQ(Record(0), SlotData(0, 0, -1, -1));
    EXPECT_EQ(Record(1), SlotData(1, 1, 0, 4));
    EXPECT_EQ(h.CountSound("Union"), 1);
    EXPECT_FALSE(b->isUnion);
}

TEST_F(BoardTest, DropOnAnotherGradeOrKindSwaps) {
    struct Case {
        int kind2, grade2;
    };
    for (Case c : {Case{0, 2}, Case{4, 3}}) {
        Cat* a = Place(0, 3, 0);
        Cat* b = Place(c.kind2, c.grade2, 15);
        DragSlotToSlot(0, 15);
        EXPECT_EQ(Slot(15)->cat, a);
        EXPECT_EQ(Slot(0)->cat, b);
        EXPECT_EQ(Record(15), SlotData(15, 1, 0, 3));
        EXPECT_EQ(Record(0), SlotData(0, 1, c.kind2, c.grade2));
        EXPECT_FALSE(a->isMakeSlot);  // now fighting
        EXPECT_TRUE(b->isMakeSlot);
        EXPECT_EQ(a->grade, 3);  // kinds never mix, grades stay
        gm().board().RemoveSlotData(Slot(0));
        gm().board().RemoveSlotData(Slot(15));
        h.scene().pools().Despawn(a);
        h.scene().pools().Despawn(b);
    }
}

TEST_F(BoardTest, DropOnAFreeSlotMovesTheCatThere) {
    Cat* a = Place(0, 2, 0);
    h.ClearSounds();
    DragSlotToSlot(0, 15);
    EXPECT_EQ(Slot(15)->cat, a);
    EXPECT_EQ(Slot(0)->cat, nullptr);
    EXPECT_EQ(Record(0), SlotData(0, 0, -1, -1));
    EXPECT_EQ(h.CountSound("SetSlot"), 1);
    EXPECT_TRUE(a->attackRoutine.IsRunning());
    EXPECT_EQ(a->localScale.x, 1.0f);
}

TEST_F(BoardTest, DropElsewhereReturnsTheCatHome) {
    Cat* a = Place(0, 2, 0);
    h.ClearSounds();
    Drag(Slot(0)->GetPosition(), {0.0f, -5.5f, 0});  // open ground between the slots and the button
    EXPECT_EQ(Slot(0)->cat, a);
    EXPECT_EQ(a->GetPosition().xy(), Slot(0)->GetPosition().xy());
    EXPECT_EQ(h.CountSound("CatReturn"), 1);
    EXPECT_EQ(Record(0), SlotData(0, 1, 0, 2));
}

TEST_F(BoardTest, DropOnAMergingOrLockedCatReturnsTheCat) {
    Cat* a = Place(0, 2, 0);
    Cat* locked = Place(0, 2, 1);
    locked->isLock = true;
    DragSlotToSlot(0, 1);  // a locked cat is ignored: its occupied slot sends the cat home
    h.RunSeconds(0.5);
    EXPECT_EQ(Slot(0)->cat, a);
    EXPECT_EQ(Slot(1)->cat, locked);
    EXPECT_EQ(locked->grade, 2);
    locked->isLock = false;

    Cat* c = Place(4, 1, 2);
    locked->isUnion = true;  // inside a merge: neither merged nor swapped
    for (int from : {0, 2}) {
        DragSlotToSlot(from, 1);
        h.RunSeconds(0.5);
        EXPECT_EQ(Slot(1)->cat, locked) << from;
        EXPECT_EQ(locked->grade, 2) << from;
    }
    EXPECT_EQ(Slot(0)->cat, a);
    EXPECT_EQ(Slot(2)->cat, c);
}

TEST_F(BoardTest, PickingUpShowsTheBinOnlyAfterTheFirstThreeStages) {
    struct Case {
        int stage, rebirthCnt;
        bool bin;
    };
    for (Case c : {Case{3, 0, false}, Case{4, 0, true}, Case{1, 1, true}}) {
        info().stage = c.stage;
        info().rebirthCnt = c.rebirthCnt;
        Cat* a = Place(0, 1, 0);
        eng::Vec2 at = h.ScreenPointOf(a);
        h.platform().Press(0, at);
        h.RunFrames(2);
        EXPECT_EQ(gm().board().selectCat1, a);
        EXPECT_EQ(gm().board().recycle->activeSelf(), c.bin) << "stage " << c.stage;
        EXPECT_FALSE(gm().board().makeBtn->activeSelf());
        h.platform().Release(0, at);
        h.RunFrames(2);
        EXPECT_TRUE(gm().board().makeBtn->activeSelf());
        gm().board().RemoveSlotData(Slot(0));
        h.scene().pools().Despawn(a);
    }
}

TEST(RecycleRefund, FollowsTheSummonGradeAndNeverTakesCash) {
    struct Case {
        int grade, makeGrade, makeCash, refund;
    };
    for (Case c : {Case{1, 1, 40, 32}, Case{9, 1, 40, 32}, Case{3, 3, 40, 32}, Case{2, 3, 40, 0},
                   Case{1, 3, 40, 0}, Case{1, 9, 40, 0}, Case{5, 1, 4, 3}, Case{5, 1, 7, 5}})
        EXPECT_EQ(Board::RecycleRefund(c.grade, c.makeGrade, c.makeCash), c.refund)
            << "grade " << c.grade << " summon grade " << c.makeGrade << " price " << c.makeCash;
}

TEST_F(BoardTest, DropOnTheBinSellsTheCatThroughTheCashCounter) {
    info().stage = 4;
    info().makeCash = 40;
    info().makeGrade = 1;
    info().cash = 0;
    Cat* a = Place(0, 9, 0);
    h.ClearSounds();
    Drag(Slot(0)->GetPosition(), gm().board().recycle->GetPosition());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Slot(0)->cat, nullptr);
    EXPECT_EQ(Record(0), SlotData(0, 0, -1, -1));
    EXPECT_EQ(h.CountSound("ReCycle"), 1);
    EXPECT_EQ(info().cash, 0);  // the counter credits once its label has risen
    h.RunSeconds(0.5);
    EXPECT_EQ(info().cash, 32);
    EXPECT_TRUE(gm().board().makeBtn->activeSelf());
    EXPECT_FALSE(gm().board().recycle->activeSelf());

    // One grade below the summon grade refunds 0, and two grades below refunds nothing either (never a
    // negative amount); the counter still rises with its 0 so the sale reads as worth nothing.
    info().makeGrade = 3;
    for (int grade : {2, 1}) {
        Place(0, grade, 0);
        Drag(Slot(0)->GetPosition(), gm().board().recycle->GetPosition());
        EXPECT_EQ(Slot(0)->cat, nullptr) << grade;
        bool zeroShown =
            std::any_of(gm().rewards().plusCashTexts.begin(), gm().rewards().plusCashTexts.end(),
                        [](eng::Label* l) { return l->owner->activeSelf() && l->GetText() == "0"; });
        EXPECT_TRUE(zeroShown) << grade;
        h.RunSeconds(0.5);
        EXPECT_EQ(info().cash, 32) << grade;
    }
}

TEST_F(BoardTest, MergeSlidesOnGameTimeAndRetriesOnRealTime) {
    h.scene().clock().timeScale = 2;  // game time runs twice as fast as real time
    info().autoMerge = 1;
    info().stage = 4;
    Place(0, 1, 0);
    Cat* b = Place(0, 1, 1);
    Cat* c = Place(0, 2, 2);
    gm().board().autoMerge = true;  // the boost starts after the cats are placed, so placing merged nothing
    gm().board().StartUnion(gm().board().makeSlots[0]->cat, b);
    double start = h.scene().clock().realtime;
    int frames = 0;
    while (b->grade == 1 && frames++ < 120) h.RunFrames(1);
    // The slide takes 0.01 + 0.3 game seconds: about 0.16 s of real time at double speed, not 0.31.
    double slide = h.scene().clock().realtime - start;
    ASSERT_EQ(b->grade, 2);
    EXPECT_GT(slide, 0.15);
    EXPECT_LT(slide, 0.22);
    EXPECT_FALSE(b->isUnion);
    // The survivor looks for a partner 0.1 s of real time later (0.2 game seconds), not 0.1 game seconds.
    h.RunRealSeconds(0.07);
    EXPECT_FALSE(b->isUnion);
    EXPECT_FALSE(c->isUnion);
    h.RunRealSeconds(0.05);
    EXPECT_TRUE(b->isUnion);
    EXPECT_TRUE(c->isUnion);
    h.RunRealSeconds(0.3);
    EXPECT_EQ(c->grade, 3);
    EXPECT_EQ(Slot(1)->cat, nullptr);
}

TEST_F(BoardTest, RestoreRebuildsTheSavedBoard) {
    info().stage = 10;  // beyond the first three stages, so the relaunch keeps the record
    info().fieldSlotCnt = 2;
    info().slotDatas[3] = SlotData(3, 1, 0, 3);
    info().slotDatas[16] = SlotData(16, 1, 4, 102);
    info().slotDatas[14] = SlotData(14, 1, 0, 2);   // a make slot that is not open: restores nothing
    info().slotDatas[20] = SlotData(20, 1, 99, 2);  // a kind that does not exist: restores nothing
    gm().SaveMyInfo();
    h.Relaunch();
    h.RunFrames(2);
    HoldStages();
    ASSERT_NE(Slot(3)->cat, nullptr);
    EXPECT_EQ(Slot(3)->cat->grade, 3);
    EXPECT_EQ(Slot(3)->cat->damage, BigInt(45));
    EXPECT_TRUE(Slot(3)->cat->isMakeSlot);
    Cat* field = Slot(16)->cat;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->id, 4);
    EXPECT_FALSE(field->isMakeSlot);
    EXPECT_EQ(field->damage, BigInt(20) * (BigInt::Pow(15, 101) / BigInt::Pow(10, 100)));
    EXPECT_EQ(Slot(14)->cat, nullptr);
    EXPECT_EQ(Slot(20)->cat, nullptr);
    EXPECT_EQ(gm().board().makeCats.size(), 2u);
}

}  // namespace

// A chapter change builds a new map and frees the old one's slots; a merge under way holds its slots
// by id, so it finishes on the new map's slots: the merged-away cat's slot is free there (and in the
// record), the survivor stands on its new slot with its new grade, and nothing reads a freed slot
// (the sanitizer build checks that). During the slide and during the grade number's pop.
TEST_F(BoardTest, AMergeUnderWayFinishesOnTheNewMapWhenTheChapterChanges) {
    for (double changeAfter : {0.1, 0.45}) {
        SCOPED_TRACE(changeAfter);
        info().chapter = 0;
        gm().stages().ChangeMap();
        Cat* a = Place(0, 1, 0);
        Cat* b = Place(0, 1, 1);
        gm().board().StartUnion(a, b);
        h.RunSeconds(changeAfter);
        info().chapter = 1;
        gm().stages().ChangeMap();
        h.RunSeconds(1.0);
        EXPECT_FALSE(a->IsActiveInHierarchy());
        EXPECT_EQ(Slot(0)->cat, nullptr);
        EXPECT_EQ(Record(0).isCat, 0);
        ASSERT_EQ(Slot(1)->cat, b);
        EXPECT_EQ(b->grade, 2);
        EXPECT_EQ(Record(1).catGrade, 2);
        EXPECT_FALSE(b->isUnion);
        eng::Vec3 p = b->GetPosition(), home = Slot(1)->GetPosition();
        EXPECT_NEAR(p.x, home.x, 1e-3);
        EXPECT_NEAR(p.y, home.y, 1e-3);
        // The freed slot takes a new cat.
        Cat* c = Place(1, 1, 0);
        EXPECT_EQ(Slot(0)->cat, c);
        gm().board().RemoveSlotData(Slot(0));
        c->SetActive(false);
        gm().board().RemoveSlotData(Slot(1));
        b->SetActive(false);
    }
}
