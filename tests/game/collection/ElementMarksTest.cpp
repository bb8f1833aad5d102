// A cat card's element by its emblem as well as its colour, on the real scene: the collection's
// tiles, the description panel as it moves from card to card, the box screen's draws, and the cats
// a kind change turns on the board.
#include <map>
#include <set>
#include <string>

#include "engine/Visuals.h"
#include "game/board/BoardFixture.h"
#include "game/board/SummonButton.h"
#include "game/collection/CardDescPanel.h"
#include "game/collection/CardRules.h"
#include "game/collection/CatChangePanel.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/combat/ElementArt.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BoxRules.h"
#include "game/shop/Shop.h"

namespace {

using BoxRules::Draw;
using BoxRules::ItemType;

std::string EmblemOf(int cardId) { return std::string("mark/element/") + ElementArtName(cardId / 4 + 1); }

class ElementMarksTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        info().stage = 12;
        info().selectCats = {0, 4, 8, 12};
        for (int id = 0; id < 24; ++id) info().cardDatas[id].curCnt = std::max(info().cardDatas[id].curCnt, 1);
    }
    CatPanel* panel() { return gm().collection().catPanel; }
    void Open() {
        gm().CatBtnClick();
        h.RunFrames(1);
        ASSERT_TRUE(panel()->activeSelf());
    }
};

TEST_F(ElementMarksTest, EveryCatCardShowsItsElementsEmblemAndUpgradeCardsNone) {
    Open();
    std::map<std::string, std::set<int>> byEmblem;
    for (CardPanel* tile : panel()->cardPanels) {
        if (!CardRules::IsCatCard(tile->id)) {
            EXPECT_EQ(tile->elementMark, nullptr) << "upgrade card " << tile->id;
            continue;
        }
        ASSERT_NE(tile->elementMark, nullptr) << "card " << tile->id;
        EXPECT_TRUE(tile->elementMark->owner->IsActiveInHierarchy()) << "card " << tile->id;
        EXPECT_EQ(tile->elementMark->picture, EmblemOf(tile->id)) << "card " << tile->id;
        byEmblem[tile->elementMark->picture].insert(tile->id / 4);
    }
    ASSERT_EQ(byEmblem.size(), 6u);  // six emblems, each worn by the cards of one element only
    for (const auto& [emblem, elements] : byEmblem) EXPECT_EQ(elements.size(), 1u) << emblem;
}

TEST_F(ElementMarksTest, TheDescriptionPanelsEmblemFollowsTheCardShown) {
    Open();
    CardDescPanel* desc = panel()->descPanel;
    for (int id : {9, 2, 21, 14, 17, 5}) {  // every element, in no order, one card after another
        panel()->ShowCardDescPanel(id);
        ASSERT_TRUE(desc->activeSelf());
        EXPECT_TRUE(desc->elementMark->owner->IsActiveInHierarchy()) << "card " << id;
        EXPECT_EQ(desc->elementMark->picture, EmblemOf(id)) << "card " << id;
        desc->SetActive(false);
    }
    panel()->ShowItemDescPanel(25);
    EXPECT_FALSE(panel()->itemdescPanel->elementMark->owner->IsActiveInHierarchy()) << "an upgrade card has no element";
}

TEST_F(ElementMarksTest, ABoxDrawShowsACatCardsEmblemAndNoneForOtherDraws) {
    ItemResultPanel* tile = gm().shop().boxOpenPanel->itemResult;
    struct Case {
        ItemType kind;
        const char* itemid;
        std::string emblem;  // "" for a draw without one
    };
    const Case cases[] = {
        {ItemType::normal, "12", EmblemOf(12)}, {ItemType::rare, "5", EmblemOf(5)},
        {ItemType::legend, "23", EmblemOf(23)}, {ItemType::cash, "cash", ""},
        {ItemType::item, "26", ""},             {ItemType::epic, "2", EmblemOf(2)},
    };
    for (const Case& c : cases) {
        tile->SetDraw(Draw{c.kind, c.itemid, 3}, false);
        EXPECT_EQ(tile->elementMark->owner->activeSelf(), !c.emblem.empty()) << c.itemid;
        if (!c.emblem.empty()) EXPECT_EQ(tile->elementMark->picture, c.emblem) << c.itemid;
    }
}

TEST_F(ElementMarksTest, AKindChangeToAnotherElementChangesTheEmblemAndKeepsTheRing) {
    Place(4, 3, 0);    // poison, the first step of the ring
    Place(4, 13, 15);  // poison on the field, the fourth
    Open();
    panel()->ShowCardDescPanel(16);  // electric: no deployed kind shares it, so any position may change
    panel()->descPanel->UseBtnClick();
    panel()->catChangePanel->useCats[1]->Change();
    h.RunFrames(1);
    ASSERT_EQ(info().selectCats, (std::vector<int>{0, 16, 8, 12}));
    struct Expect {
        int slot;
        const char* ring;
    };
    for (const Expect& e : {Expect{0, "mark/grade/1"}, Expect{15, "mark/grade/4"}}) {
        Cat* now = Slot(e.slot)->cat;
        ASSERT_NE(now, nullptr) << "slot " << e.slot;
        EXPECT_EQ(now->id, 16);
        EXPECT_EQ(now->elementMark->picture, EmblemOf(16)) << "slot " << e.slot;
        EXPECT_TRUE(now->gradeMark->owner->activeSelf()) << "slot " << e.slot;
        EXPECT_EQ(now->gradeMark->picture, e.ring) << "slot " << e.slot;
    }
}

TEST_F(ElementMarksTest, TheSummonButtonWearsTheRingOfTheGradeItSummons) {
    SummonButton* button = gm().board().summonButton;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->gradeRing->owner->activeSelf()) << "grade 1 summons wear no ring";
    // Each level of the summon grade card raises the grade; the third grade brings the first ring.
    info().star = 1000;
    info().cardDatas[24].curCnt = 6;
    Open();
    panel()->ShowItemDescPanel(24);
    CardDescPanel* item = panel()->itemdescPanel;
    item->LevelUpBtnClick();
    EXPECT_EQ(info().makeGrade, 2);
    EXPECT_FALSE(button->gradeRing->owner->activeSelf());
    item->LevelUpBtnClick();
    ASSERT_EQ(info().makeGrade, 3);
    EXPECT_EQ(button->gradeText->GetText(), "3");
    EXPECT_TRUE(button->gradeRing->owner->activeSelf());
    EXPECT_EQ(button->gradeRing->picture, "mark/grade/1");
}

}  // namespace
