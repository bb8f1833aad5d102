// Open slots, the placement mirror in the record, the summon button with its mask, odds and the
// recycle bin taking its place.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "BoardFixture.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/board/Board.h"
#include "game/core/SaveFile.h"

namespace {

// Drives the board through the test harness and reads the outcome back from the live slots and
// cats, the record's entry for each slot, and the sounds played; one test also decodes the written
// save file. Slot ids run on across both kinds: 0 to 14 are make slots and 15 to 26 are field
// slots, so id 15 is the first field slot. A test first sets the record fields that steer the
// board, such as cash, grade or stage, then acts by a call or a tap.
int ShownCount(const std::vector<CatSlot*>& slots) {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](CatSlot* s) { return s->activeSelf(); }));
}

TEST_F(BoardTest, FreshGameOpensNineMakeSlotsAndOneFieldSlot) {
    EXPECT_EQ(gm().board().makeSlots.size(), 15u);
    EXPECT_EQ(gm().board().fieldSlots.size(), 12u);
    EXPECT_EQ(ShownCount(gm().board().makeSlots), 9);
    EXPECT_EQ(ShownCount(gm().board().fieldSlots), 1);
    EXPECT_TRUE(gm().board().fieldSlots[0]->activeSelf());
    EXPECT_EQ(gm().board().fieldSlots[0]->id, 15);
    EXPECT_TRUE(gm().board().makeBtn->activeSelf());
    EXPECT_FALSE(gm().board().recycle->activeSelf());
}

TEST_F(BoardTest, MakeSlotCountOpensAtMostTheMapsSlots) {
    // Counts below, at and above the 15 slots the map has: 12 shows 12, while 15 and 40 both show
    // 15.
    for (int count : {12, 15, 40}) {
        info().makeSlotCnt = count;
        gm().board().SetMakeSlot();
        EXPECT_EQ(ShownCount(gm().board().makeSlots), std::min(count, 15)) << count;
    }
    // Opening beyond the last field slot still counts, and shows nothing more.
    info().fieldSlotCnt = 12;
    // Shows all 12 field slots first, so the open call that follows has no slot left to reveal and
    // only raises the count to 13.
    gm().board().SetFieldSlot();
    gm().board().FieldSlotOpen();
    EXPECT_EQ(info().fieldSlotCnt, 13);
    EXPECT_EQ(ShownCount(gm().board().fieldSlots), 12);
}

TEST_F(BoardTest, PlacementMirrorsTheBoardIntoTheRecordAndSaves) {
    // With any earlier save gone, the file found below can only have been written after this
    // point.
    std::filesystem::remove(h.SavePath());
    Cat* cat = Place(0, 3, 2);
    // The entry holds the slot id, an occupied flag, the cat's id and its grade, so this reads as
    // slot 2 holding cat 0 at grade 3.
    EXPECT_EQ(Record(2), SlotData(2, 1, 0, 3));
    ASSERT_TRUE(std::filesystem::exists(h.SavePath()));  // the placement saved the record

    gm().board().CatSetSlot(cat, Slot(15), true);
    EXPECT_EQ(Record(2), SlotData(2, 0, -1, -1));  // a slot a cat left
    EXPECT_EQ(Record(3), SlotData(3, 0, 0, 0));    // a slot that never held one
    EXPECT_EQ(Record(15), SlotData(15, 1, 0, 3));
    EXPECT_EQ(Slot(2)->cat, nullptr);
    EXPECT_EQ(Slot(15)->cat, cat);
    EXPECT_EQ(cat->slotID, 15);

    std::ifstream in(h.SavePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<MyInfo> decoded = SaveFile::Decode(text);
    ASSERT_TRUE(decoded.has_value());
    const MyInfo& saved = *decoded;
    // 15 make slots plus 12 field slots; the size is asserted first because the next checks index
    // into the vector.
    ASSERT_EQ(saved.slotDatas.size(), 27u);
    EXPECT_EQ(saved.slotDatas[15], SlotData(15, 1, 0, 3));
    EXPECT_EQ(saved.slotDatas[2], SlotData(2, 0, -1, -1));
}

TEST_F(BoardTest, PlacementSoundAndFormDependOnTheSlotKind) {
    Cat* cat = Place(0, 1, 0);
    h.ClearSounds();
    gm().board().CatSetSlot(cat, Slot(15), true);
    EXPECT_EQ(h.CountSound("SetSlot"), 1);
    EXPECT_FALSE(cat->isMakeSlot);
    EXPECT_TRUE(cat->attackRoutine.IsRunning());
    gm().board().CatSetSlot(cat, Slot(1), true);
    EXPECT_EQ(h.CountSound("CatReturn"), 1);
    EXPECT_TRUE(cat->isMakeSlot);
    EXPECT_FALSE(cat->attackRoutine.IsRunning());
    gm().board().CatSetSlot(cat, Slot(2), false);
    // The sounds were not cleared since the previous move, so a count still at 1 means this move
    // added none.
    EXPECT_EQ(h.CountSound("CatReturn"), 1);  // without sound
}

TEST_F(BoardTest, SummonPaysAndFillsTheFirstFreeMakeSlot) {
    // Cash equals the price exactly, the lowest balance that can still pay, and leaves 0 for the
    // refused second tap.
    info().cash = 4;
    info().makeCash = 4;
    Place(0, 1, 0);  // slot 0 taken: the summon goes to the next one
    h.ClearSounds();
    h.Tap(gm().board().makeBtn);
    EXPECT_EQ(info().cash, 0);
    ASSERT_NE(Slot(1)->cat, nullptr);
    EXPECT_EQ(Slot(1)->cat->grade, info().makeGrade);
    EXPECT_EQ(Record(1).isCat, 1);
    EXPECT_EQ(h.CountSound("MakeCat"), 1);
    h.RunFrames(1);
    EXPECT_TRUE(gm().board().makeMaskObj->activeSelf());  // cash is short now

    h.ClearSounds();
    h.Tap(gm().board().makeBtn);  // cannot pay: nothing, not even a sound
    EXPECT_EQ(info().cash, 0);
    EXPECT_EQ(Slot(2)->cat, nullptr);
    EXPECT_TRUE(h.Sounds().empty());
}

TEST_F(BoardTest, SummonedCatIsUntouchableDuringItsEntrance) {
    info().cash = 100;
    gm().board().MakeBtnClick();
    Cat* cat = Slot(0)->cat;
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->isUnion);
    // A quarter of a second outlasts the entrance, after which the flag that keeps touches off the
    // cat is down again.
    h.RunSeconds(0.25);
    EXPECT_FALSE(cat->isUnion);
    EXPECT_EQ(cat->damage, GetGradeDamage(cat->standardDamage, cat->grade));
}

TEST_F(BoardTest, SummonedCatsGradeNumberIsDrawnOverItDuringItsEntrance) {
    info().cash = 100;
    gm().board().MakeBtnClick();
    Cat* cat = Slot(0)->cat;
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(cat->gradeText, nullptr);
    auto* number = cat->gradeText->Get<eng::Label>();
    EXPECT_EQ(cat->SortingOrder(), 200);
    EXPECT_EQ(cat->gradeText->GetParent(), SceneServices::Canvas250());
    // During the entrance the cat draws at 200, so its number must sit above that; afterwards 100
    // and 150 keep the same order.
    EXPECT_GT(number->sortingOrder, cat->SortingOrder()) << "the enlarged cat would hide its own number";
    h.RunSeconds(0.25);
    EXPECT_EQ(cat->SortingOrder(), 100);
    EXPECT_EQ(cat->gradeText->GetParent(), SceneServices::Canvas150());
    EXPECT_EQ(number->sortingOrder, 150);
}

TEST_F(BoardTest, FillingTheLastFreeMakeSlotSwapsTheButtonForTheBin) {
    info().cash = 1000;
    // Eight summons into the nine open make slots leave one free, so the swap has to come with the
    // ninth.
    for (int i = 0; i < 8; ++i) gm().board().MakeBtnClick();
    EXPECT_TRUE(gm().board().makeBtn->activeSelf()) << "one slot is still free";
    EXPECT_FALSE(gm().board().recycle->activeSelf());
    gm().board().MakeBtnClick();
    EXPECT_FALSE(gm().board().makeBtn->activeSelf());
    EXPECT_TRUE(gm().board().recycle->activeSelf());
    int cash = info().cash;
    gm().board().MakeBtnClick();  // no free slot: no cat, no payment
    EXPECT_EQ(info().cash, cash);
}

// Summons one cat and takes it off the board again, returning its grade.
int SummonGrade(purr::Harness& h, GameManager& gm) {
    gm.board().MakeBtnClick();
    // Relies on slot 0 being the first free make slot, so callers need it empty before each call;
    // the removal below empties it again for the next one.
    CatSlot* slot = gm.board().makeSlots[0];
    Cat* cat = slot->cat;
    // Read before the cat goes back to the pool, after which the object may be reused.
    int grade = cat->grade;
    gm.board().RemoveSlotData(slot);
    h.scene().pools().Despawn(cat);
    return grade;
}

TEST_F(BoardTest, SummonIsOneGradeHigherOnlyFromStageFive) {
    info().cash = 1 << 30;
    info().makeGrade = 3;
    info().makePercent = 12;
    struct Case {
        int stage;
        int lowFloor, highCeil;  // accepted count of +1 summons out of 400
    };
    // With makePercent 12 the chance is 13 in 100, so about 52 of 400 summons rise a grade. The
    // standard deviation is near 6.7, which puts the bounds 28 and 80 more than three deviations
    // out and makes a chance failure rare. Stage 4 allows none at all.
    for (Case c : {Case{4, 0, 0}, Case{5, 28, 80}, Case{30, 28, 80}}) {
        info().stage = c.stage;
        int higher = 0;
        for (int i = 0; i < 400; ++i) {
            int g = SummonGrade(h, gm());
            ASSERT_TRUE(g == 3 || g == 4) << g;
            higher += (g == 4);
        }
        EXPECT_GE(higher, c.lowFloor) << "stage " << c.stage;
        EXPECT_LE(higher, c.highCeil) << "stage " << c.stage;
    }
    // The chance is makePercent + 1 in 100: at 99 every draw passes.
    info().makePercent = 99;
    info().stage = 5;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(SummonGrade(h, gm()), 4);
}

TEST_F(BoardTest, SummonDoesNothingWhilePaused) {
    info().cash = 100;
    GameManager::isStop = true;
    gm().board().MakeBtnClick();
    // The flag is static rather than part of this game instance, so it is put back as soon as the
    // click is done.
    GameManager::isStop = false;
    EXPECT_EQ(Slot(0)->cat, nullptr);
    EXPECT_EQ(info().cash, 100);
}

}  // namespace
