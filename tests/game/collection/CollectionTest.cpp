// The collection on the real scene: levelling through the description panel and what it pushes to
// the board, the diamond path and its warning, selling with the slider, the kind change and its
// allowed positions, the replace routine, raising the board to the summon grade when the collection
// closes, the sections, badges and covers.
#include <algorithm>

#include "game/board/BoardFixture.h"
#include "game/board/Board.h"
#include "game/collection/CardDescPanel.h"
#include "game/collection/CardRules.h"
#include "game/collection/CatChangePanel.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/collection/LevelUpPanels.h"
#include "game/shop/WarningPanel.h"

namespace {

// Each test runs on the board scene with one kind from each of four elements deployed. The helpers
// open and close the collection through the same click handlers the player uses and then run a
// frame.
class CollectionTest : public BoardTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because info() is used right after it to overwrite the
        // stage and the deployed kinds.
        BoardTest::SetUp();
        info().stage = 12;
        info().selectCats = {0, 4, 8, 12};
    }
    CatPanel* panel() { return gm().collection().catPanel; }
    // A failed ASSERT in a helper leaves the helper alone, not the calling test, so the test goes
    // on after the failure is recorded.
    void Open() {
        gm().CatBtnClick();
        h.RunFrames(1);
        ASSERT_TRUE(panel()->activeSelf());
    }
    void Close() {
        panel()->xBtnClick();
        h.RunFrames(1);
    }
};

TEST_F(CollectionTest, ALevelUpPaysRaisesTheCardAndReachesTheCatsOnTheBoard) {
    // Place takes the kind, the grade and the slot, so this is a grade-2 cat of kind 0 in slot 15.
    Cat* fighting = Place(0, 2, 15);
    info().star = 500;
    info().cardDatas[0].curCnt = 6;
    Open();
    panel()->ShowCardDescPanel(0);
    CardDescPanel* desc = panel()->descPanel;
    ASSERT_TRUE(desc->activeSelf());
    EXPECT_EQ(desc->starCost, 80);
    // Opening the panels may have played sounds, and clearing them makes the count below cover the
    // level-up alone.
    h.ClearSounds();
    desc->LevelUpBtnClick();
    EXPECT_EQ(info().cardDatas[0].level, 2);
    EXPECT_EQ(info().star, 420);
    // A normal card needs 5 copies, so 6 leave 1 and the progress text reads 1/5.
    EXPECT_EQ(info().cardDatas[0].curCnt, 1);
    EXPECT_EQ(h.CountSound("CardLevelUp"), 1);
    EXPECT_TRUE(panel()->levelupResultPanel->activeSelf());
    EXPECT_EQ(panel()->levelupResultPanel->levelText->GetText(), "LV.2");
    // The cat was placed before the level-up. Its damage must be worked out again from the card's
    // new damage at the cat's own grade of 2.
    EXPECT_EQ(fighting->damage, GetGradeDamage(info().cardDatas[0].damage, 2)) << "the board's cats take the level";
    EXPECT_EQ(desc->levelText->GetText(), "LV.2");
    EXPECT_EQ(desc->progressText->GetText(), "1/5");
}

TEST_F(CollectionTest, ShortCopiesOpenTheDiamondPanelWhichPaysOrWarns) {
    info().star = 1000;
    info().diamond = 5;
    info().cardDatas[2].curCnt = 1;  // an epic card one copy short: 80 diamonds
    Open();
    panel()->ShowCardDescPanel(2);
    CardDescPanel* desc = panel()->descPanel;
    // The red badge over the button says what is short: one card copy, shown as a card.
    ASSERT_TRUE(desc->notEnoughCardObj->activeSelf());
    EXPECT_FALSE(desc->notEnoughStarObj->activeSelf());
    EXPECT_EQ(desc->notEnoughCardText->GetText(), "-1");
    EXPECT_EQ(desc->notEnoughCardObj->Find("NotEnoughCardIcon")->Get<eng::Image>()->picture, "ui/collection");
    // With a copy missing, the same button opens the diamond panel and takes nothing yet.
    desc->LevelUpBtnClick();
    ASSERT_TRUE(panel()->diaLevelupPanel->activeSelf());
    EXPECT_EQ(panel()->diaLevelupPanel->diaCostText->GetText(), "80");
    // 5 diamonds do not cover 80, so the warning appears and the level, stars and diamonds stay as
    // they were.
    panel()->DiaLevelUpBtnClick();
    // Instance may still be null if the warning was not created, so it is tested before activeSelf
    // is called.
    EXPECT_TRUE(WarningPanel::Instance && WarningPanel::Instance->activeSelf());
    EXPECT_EQ(info().cardDatas[2].level, 1) << "nothing is paid";
    EXPECT_EQ(info().diamond, 5);
    EXPECT_EQ(info().star, 1000);
    // The warning is put away by hand before the second attempt. The diamond panel is still open
    // from the first.
    WarningPanel::Instance->SetActive(false);

    info().diamond = 100;
    panel()->DiaLevelUpBtnClick();
    EXPECT_EQ(info().cardDatas[2].level, 2);
    // The diamonds pay for the missing copy alone: 100 - 80 = 20. The 200 stars and the one held
    // copy are still taken.
    EXPECT_EQ(info().diamond, 20);
    EXPECT_EQ(info().star, 800);
    EXPECT_EQ(info().cardDatas[2].curCnt, 0);
    EXPECT_FALSE(panel()->diaLevelupPanel->activeSelf());
}

TEST_F(CollectionTest, SellingKeepsTheLastCopyOfALevelOneCard) {
    info().star = 0;
    info().cardDatas[1].curCnt = 5;  // a rare card at level 1
    Open();
    panel()->ShowCardDescPanel(1);
    CardDescPanel* desc = panel()->descPanel;
    EXPECT_TRUE(desc->sellBtn->owner->activeSelf());
    desc->SellBtnClick();
    SellPanel* sell = panel()->sellPanel;
    ASSERT_TRUE(sell->activeSelf());
    // Six presses are more than the four copies for sale, so the count has to stop at 4. At 40
    // stars a rare copy that makes 160.
    for (int i = 0; i < 6; ++i) sell->PlusBtnClick();
    // The frame gives the panel time to follow the slider before the count and price are read.
    h.RunFrames(1);
    EXPECT_EQ(sell->cnt, 4);
    EXPECT_EQ(sell->price, 160);
    sell->MinusBtnClick();
    h.RunFrames(1);
    EXPECT_EQ(sell->cnt, 3);
    // This goes back up to 4, so the sale takes every copy that a level-1 card can spare.
    sell->PlusBtnClick();
    h.RunFrames(1);
    sell->SellBtnClick();
    EXPECT_EQ(info().star, 160);
    EXPECT_EQ(info().cardDatas[1].curCnt, 1);
    EXPECT_FALSE(desc->sellBtn->owner->activeSelf()) << "no copy to spare";
}

// Ten million legend copies are worth more stars than an int holds: the price shown stops at the int
// maximum instead of wrapping to a negative number, and so does the purse.
TEST_F(CollectionTest, TheSellPriceOfAHugeStackStopsAtTheIntMaximum) {
    info().star = 5;
    info().cardDatas[3].curCnt = 10'000'000;
    Open();
    panel()->ShowCardDescPanel(3);
    panel()->descPanel->SellBtnClick();
    SellPanel* sell = panel()->sellPanel;
    ASSERT_TRUE(sell->activeSelf());
    sell->SetValue(1.0f);
    h.RunFrames(1);
    // One copy stays behind because the card is at level 1. The count is below 16,777,216, so
    // single precision can still hold it exactly.
    EXPECT_EQ(sell->cnt, 9'999'999);
    // 9,999,999 * 300 is 2,999,999,700, while an int ends at 2,147,483,647.
    EXPECT_EQ(sell->price, INT_MAX);
    EXPECT_EQ(sell->priceText->GetText(), std::to_string(INT_MAX));
    sell->SellBtnClick();
    // The purse already held 5 stars, so adding the capped price would overflow without a second
    // cap.
    EXPECT_EQ(info().star, INT_MAX);
}

// The star label counts up to the new purse in half a second and ends on it exactly, also past
// 16,777,216, where single-precision counting stops short.
TEST_F(CollectionTest, TheStarLabelCountsUpInHalfASecondToTheExactPurse) {
    // This is 2^24 + 1, the first whole number that a float cannot represent. A label that counted
    // in floats would miss it.
    info().star = 16'777'217;
    info().cardDatas[1].curCnt = 5;  // a rare card: 40 stars a copy
    Open();
    // The second lets any count set off by opening settle, so the next check starts from a resting
    // label.
    h.RunSeconds(1);
    eng::Label* stars = panel()->starText;
    EXPECT_EQ(stars->GetText(), "16777217");
    panel()->ShowCardDescPanel(1);
    panel()->descPanel->SellBtnClick();
    SellPanel* sell = panel()->sellPanel;
    for (int i = 0; i < 4; ++i) sell->PlusBtnClick();
    h.RunFrames(1);
    ASSERT_EQ(sell->cnt, 4);
    sell->SellBtnClick();
    // Four rare copies at 40 stars add 160. The purse changes at once, and just the label lags
    // behind.
    ASSERT_EQ(info().star, 16'777'377);
    h.RunSeconds(0.25);
    // The label shows bare digits without separators, so it can be read back as a number.
    const long long midway = std::stoll(stars->GetText());
    EXPECT_GT(midway, 16'777'217) << "the count has begun";
    EXPECT_LT(midway, 16'777'377) << "the count takes half a second";
    // Together with the first quarter second this makes 0.65 seconds, safely past the half second
    // of the count.
    h.RunSeconds(0.4);
    EXPECT_EQ(stars->GetText(), "16777377");
}

// An element is id / 4. Kind 6 shares element 1 with the deployed kind 4, so position 1 alone is
// open to it. The element of kind 16 is not deployed, so it may take any of the four positions.
TEST_F(CollectionTest, TheChangePanelOffersOnlyTheSameElementOnceOneIsDeployed) {
    struct Case {
        std::vector<int> sel;
        int wanted;
        std::array<bool, 4> allowed;
    };
    const Case cases[] = {
        {{0, 4, 8, 12}, 1, {true, false, false, false}},
        {{0, 4, 8, 12}, 6, {false, true, false, false}},
        {{0, 4, 8, 12}, 16, {true, true, true, true}},
        {{0, 5, 8, 16}, 19, {false, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatChangePanel::AllowedPositions(c.sel, c.wanted), c.allowed) << "wanted " << c.wanted;

    // On screen: a grey position ignores taps.
    info().cardDatas[1].curCnt = 1;
    Open();
    panel()->ShowCardDescPanel(1);
    // The use button does not deploy the card itself; it opens the panel where the position is
    // chosen.
    panel()->descPanel->UseBtnClick();
    CatChangePanel* change = panel()->catChangePanel;
    ASSERT_TRUE(change->activeSelf());
    EXPECT_TRUE(change->useCats[0]->changeable);
    EXPECT_FALSE(change->useCats[2]->changeable);
    // Position 2 holds kind 8, of another element than card 1, so the tap must leave the deployed
    // kinds alone.
    change->useCats[2]->Change();
    EXPECT_EQ(info().selectCats, (std::vector<int>{0, 4, 8, 12}));
}

TEST_F(CollectionTest, TheUseButtonShowsOnlyWithFourKindsDeployedAndForOwnedCards) {
    struct Case {
        std::vector<int> sel;
        int id, copies;
        bool use, inUse, levelUp;
    };
    const Case cases[] = {
        {{0, 4, 8, 12}, 5, 1, true, false, true},    // owned, not deployed
        {{0, 4, 8, 12}, 4, 1, false, true, true},    // deployed
        {{0, 4, 8}, 5, 1, false, false, true},       // fewer than four: never added by the player
        {{0, 4, 8, 12}, 7, 0, false, false, false},  // not owned
    };
    for (const Case& c : cases) {
        info().selectCats = c.sel;
        // The copies carry over from case to case, but each case sets its own card again before
        // opening.
        info().cardDatas[c.id].curCnt = c.copies;
        Open();
        panel()->ShowCardDescPanel(c.id);
        CardDescPanel* desc = panel()->descPanel;
        EXPECT_EQ(desc->useBtn->owner->activeSelf(), c.use) << c.id;
        EXPECT_EQ(desc->alreadyUseObj->activeSelf(), c.inUse) << c.id;
        EXPECT_EQ(desc->levelUpBtn->owner->activeSelf(), c.levelUp) << c.id;
        // The description is hidden before closing so that the next case opens it anew.
        desc->SetActive(false);
        Close();
    }
}

TEST_F(CollectionTest, AKindChangeTurnsTheBoardsCatsAndPopsThemInAfterTheCollectionCloses) {
    Cat* a = Place(4, 3, 0);
    Cat* b = Place(4, 3, 1);
    Cat* c = Place(4, 7, 15);
    // This cat of another kind must come through the change untouched.
    Place(8, 2, 2);
    (void)a, (void)b, (void)c;
    info().cardDatas[6].curCnt = 1;
    Open();
    panel()->ShowCardDescPanel(6);
    panel()->descPanel->UseBtnClick();
    // Position 1 holds kind 4, the element of card 6, so the change is allowed there.
    panel()->catChangePanel->useCats[1]->Change();
    h.RunFrames(1);
    EXPECT_EQ(info().selectCats, (std::vector<int>{0, 6, 8, 12}));
    struct Expect {
        int slot, kind, grade;
    };
    // The three poison cats keep their slots and grades and take the new kind, while slot 2 keeps
    // its kind 8.
    for (const Expect& e : {Expect{0, 6, 3}, Expect{1, 6, 3}, Expect{15, 6, 7}, Expect{2, 8, 2}}) {
        // The cat is looked up through its slot, so the check holds whether the change alters the
        // old object or puts a new one in its place.
        Cat* now = Slot(e.slot)->cat;
        ASSERT_NE(now, nullptr) << "slot " << e.slot;
        EXPECT_EQ(now->id, e.kind) << "slot " << e.slot;
        EXPECT_EQ(now->grade, e.grade) << "slot " << e.slot;
        // The saved slot data has to match the live cat, or loading would bring back the old kind.
        EXPECT_EQ(info().slotDatas[e.slot].catID, e.kind) << "slot " << e.slot;
        EXPECT_EQ(info().slotDatas[e.slot].catGrade, e.grade) << "slot " << e.slot;
    }
    Cat* turned = Slot(15)->cat;
    EXPECT_EQ(turned->damage, GetGradeDamage(info().cardDatas[6].damage, 7));
    // These frames would show a pop-in that started too early. The scale must still be exactly 1
    // while the panel covers the board.
    h.RunFrames(10);
    EXPECT_FLOAT_EQ(turned->localScale.x, 1) << "no pop-in while the collection is open";
    Close();
    h.RunFrames(2);
    EXPECT_GT(turned->localScale.x, 1.01f) << "the pop-in starts once it is closed";
    // The cat is marked isUnion for as long as the pop-in runs, and the mark must be gone once the
    // scale is back at 1.
    EXPECT_TRUE(turned->isUnion);
    h.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(turned->localScale.x, 1);
    EXPECT_FALSE(turned->isUnion);
}

TEST_F(CollectionTest, ClosingTheCollectionRaisesBoardCatsToTheSummonGradeThenMerges) {
    // Merging is switched on both on the board and in the saved record, so the raised cats can
    // merge without a player's move.
    gm().board().autoMerge = true;
    info().autoMerge = 1;
    Cat* low = Place(0, 1, 0);
    Cat* mid = Place(4, 2, 1);
    Cat* high = Place(0, 5, 15);
    Cat* pair = Place(4, 1, 2);  // becomes a grade-3 poison cat beside another: they merge
    info().star = 1000;
    // Each summon grade level takes 3 copies, so 6 pay for exactly two levels at 100 stars each.
    info().cardDatas[24].curCnt = 6;
    Open();
    // Upgrade cards have their own description panel, separate from the one used for cat cards.
    panel()->ShowItemDescPanel(24);
    CardDescPanel* item = panel()->itemdescPanel;
    ASSERT_TRUE(item->activeSelf());
    item->LevelUpBtnClick();
    item->LevelUpBtnClick();
    EXPECT_EQ(info().makeGrade, 3);
    EXPECT_EQ(info().cardDatas[24].level, 3);
    EXPECT_EQ(item->percentText->GetText(), "3");
    EXPECT_EQ(low->grade, 1) << "the board waits for the collection to close";
    Close();
    // Half a second is enough for the raise but is read before the merge is judged.
    h.RunSeconds(0.5);
    EXPECT_EQ(low->grade, 3);
    // The raise is a minimum and not a set value, so a grade above 3 stays.
    EXPECT_EQ(high->grade, 5);
    EXPECT_EQ(info().slotDatas[0].catGrade, 3);
    EXPECT_EQ(low->damage, GetGradeDamage(info().cardDatas[0].damage, 3));
    h.RunSeconds(3);
    int poison = 0, poisonGrade4 = 0;
    // The board's list is searched instead of using mid and pair, because a merge may have removed
    // either cat.
    for (Cat* cat : gm().board().makeCats) {
        if (cat->id != 4) continue;
        ++poison;
        poisonGrade4 += cat->grade >= 4 ? 1 : 0;  // a lucky merge rises two grades
    }
    EXPECT_EQ(poison, 1) << "the two raised poison cats merged";
    EXPECT_EQ(poisonGrade4, 1);
    (void)mid, (void)pair;
}

TEST_F(CollectionTest, SectionsFollowTheStripAndClearTheirBadges) {
    struct Case {
        float pos;
        int section;
    };
    // Seven sections lie on six equal gaps, so the position times 6 is rounded: 0.083 gives 0.498
    // and section 0, 0.084 gives 0.504 and section 1.
    for (const Case& c : {Case{0, 0}, Case{0.083f, 0}, Case{0.084f, 1}, Case{0.5f, 3}, Case{0.9f, 5},
                          Case{0.917f, 6}, Case{1, 6}})
        EXPECT_EQ(CatPanel::SectionAt(c.pos), c.section) << c.pos;

    info().newCnt = {0, 2, 0, 1, 0, 0, 0};
    EXPECT_TRUE(gm().collection().CheckNewCat());
    Open();
    h.RunFrames(1);
    // The text sits inside its badge, so it is the parent object that is shown or hidden.
    EXPECT_TRUE(panel()->newTexts[1]->owner->GetParent()->activeSelf());
    EXPECT_EQ(panel()->newTexts[1]->GetText(), "2");
    EXPECT_TRUE(panel()->newTexts[3]->owner->GetParent()->activeSelf());
    EXPECT_FALSE(panel()->newTexts[2]->owner->GetParent()->activeSelf());
    panel()->ContentXMove(1);
    // The strip needs this time to glide to the next section before section is read.
    h.RunSeconds(0.5);
    EXPECT_EQ(panel()->section, 1);
    EXPECT_EQ(info().newCnt[1], 0) << "looking at a section clears its count";
    // Section 3 was not visited, so its badge count must survive.
    EXPECT_EQ(info().newCnt[3], 1);
    Close();
}

TEST_F(CollectionTest, CoversHideTheElementsAFirstRunHasNotReached) {
    struct Case {
        int stage, rebirths;
        bool electric, dark;
    };
    // The electric cover goes away at stage 201 and the dark one at 301. After one rebirth both
    // stay away, even at stage 12.
    for (const Case& c : {Case{150, 0, true, true}, Case{250, 0, false, true}, Case{301, 0, false, false},
                          Case{12, 1, false, false}}) {
        info().stage = c.stage;
        info().rebirthCnt = c.rebirths;
        Open();
        EXPECT_EQ(panel()->lock201->activeSelf(), c.electric) << c.stage;
        EXPECT_EQ(panel()->lock301->activeSelf(), c.dark) << c.stage;
        Close();
    }
    // The covers name the stage that opens them.
    EXPECT_EQ(panel()->text201->GetText(), "Stage 201");
    EXPECT_EQ(panel()->text301->GetText(), "Stage 301");
}

TEST_F(CollectionTest, SkillRowsAreOutlinedWhileTheNextLevelStillRaisesThem) {
    for (const auto& [level, outlined] : {std::pair{29, true}, std::pair{30, false}}) {
        info().cardDatas[10].level = level;
        info().cardDatas[10].curCnt = 2;
        Open();
        panel()->ShowCardDescPanel(10);
        CardDescPanel* desc = panel()->descPanel;
        // Rows are compared with the colour of row 0 instead of a fixed colour, so a new palette
        // does not break the test.
        EXPECT_EQ(desc->descOutLineImages[3]->color == desc->descOutLineImages[0]->color, outlined) << level;
        EXPECT_NE(desc->descOutLineImages[1]->color, desc->descOutLineImages[0]->color) << "speed never rises";
        desc->SetActive(false);
        Close();
    }
    // A card not owned: the tile's cover, no level-up.
    Open();
    // The tile is searched by card id, so the test does not depend on the order of the tiles.
    auto tile = std::find_if(panel()->cardPanels.begin(), panel()->cardPanels.end(),
                             [](CardPanel* t) { return t->id == 23; });
    // The iterator is checked before it is dereferenced below.
    ASSERT_NE(tile, panel()->cardPanels.end());
    EXPECT_TRUE((*tile)->maskImage->activeSelf());
}

// The expected texts come from the cards of a fresh record, so a change to the starting skill
// values shows up here.
TEST(SkillView, EachKindShowsItsSkillsInItsOwnFormat) {
    MyInfo info;
    struct Case {
        int id;
        const char* first;
        const char* second;  // nullptr: no second row
    };
    const Case cases[] = {
        {0, "1.5", nullptr}, {2, "2.3", "0.3"},  {4, "20", nullptr}, {6, "30", "2.3"},
        {9, "0.65", nullptr}, {10, "0.8", "25%"}, {14, "0.125", "10%"}, {16, "2", nullptr},
        {18, "4", "0.6"},     {20, "7%", nullptr}, {23, "16%", "40%"},
    };
    for (const Case& c : cases) {
        const auto v = CardRules::GetSkillView(info.cardDatas[c.id]);
        EXPECT_EQ(v.skill1, c.first) << c.id;
        EXPECT_EQ(v.hasSkill2, c.second != nullptr) << c.id;
        // A null second text means there is nothing to compare, and a string must not be compared
        // with a null pointer.
        if (c.second) {
            EXPECT_EQ(v.skill2, c.second) << c.id;
        }
        // Integer division gives neighbouring ids a shared row: 22 and 23 both use 38 + 11 = 49.
        EXPECT_EQ(v.descRow, 38 + c.id / 2) << c.id;
    }
    // The fraction is left out and the thousands are set off with a comma.
    EXPECT_EQ(CardRules::FormatWhole(12345.4), "12,345");
}

}  // namespace
