// The marks a cat wears on the real scene: the ring of its grade (one step every three grades),
// following merges and a dark boss's strike, and its element's emblem, in both forms, beside the
// element's own bullets.
#include <set>
#include <string>

#include "engine/Visuals.h"
#include "game/board/BoardFixture.h"
#include "game/combat/Bullet.h"
#include "game/combat/ElementArt.h"
#include "game/ui/SceneServices.h"

namespace {

// What a player sees of a cat's grade without reading its number.
std::string RingOf(const Cat* cat) {
    return cat->gradeMark->owner->activeSelf() ? cat->gradeMark->picture : std::string("none");
}

TEST_F(BoardTest, TheGradeRingStepsEveryThreeGradesOnBothKindsOfSlot) {
    struct Case {
        int grade;
        const char* ring;
    };
    const Case cases[] = {
        {1, "none"},          {2, "none"},          {3, "mark/grade/1"},  {5, "mark/grade/1"},
        {6, "mark/grade/2"},  {8, "mark/grade/2"},  {9, "mark/grade/3"},  {11, "mark/grade/3"},
        {12, "mark/grade/4"}, {14, "mark/grade/4"}, {15, "mark/grade/5"}, {17, "mark/grade/5"},
        {18, "mark/grade/6"}, {60, "mark/grade/6"}, {2000, "mark/grade/6"},
    };
    for (int slotId : {0, 15}) {  // a make slot, a field slot
        for (const Case& c : cases) {
            Cat* cat = Place(0, c.grade, slotId);
            h.RunFrames(1);
            EXPECT_EQ(RingOf(cat), c.ring) << "grade " << c.grade << " on slot " << slotId;
            gm().board().RemoveSlotData(Slot(slotId));
            SceneServices::Despawn(cat);
            h.RunFrames(1);
        }
    }
}

TEST_F(BoardTest, TheRingFollowsMergesAndADarkStrike) {
    info().stage = 4;  // below stage 6 a merge gains exactly one grade
    struct Case {
        int grade;          // of both cats merged
        const char *before, *after;
    };
    // A merge within a step keeps the ring; one that crosses a step changes it at once.
    const Case cases[] = {{2, "none", "mark/grade/1"},
                          {3, "mark/grade/1", "mark/grade/1"},
                          {5, "mark/grade/1", "mark/grade/2"},
                          {17, "mark/grade/5", "mark/grade/6"}};
    for (const Case& c : cases) {
        Cat* a = Place(4, c.grade, 0);
        Cat* b = Place(4, c.grade, 1);
        EXPECT_EQ(RingOf(b), c.before) << "grade " << c.grade;
        DragSlotToSlot(0, 1);
        h.RunSeconds(0.5);
        ASSERT_EQ(Slot(1)->cat, b);
        ASSERT_EQ(b->grade, c.grade + 1);
        EXPECT_EQ(RingOf(b), c.after) << "merged from grade " << c.grade;
        EXPECT_FALSE(a->activeSelf());
        // The dark boss takes the grade back, and the ring with it.
        b->DownGrade();
        EXPECT_EQ(RingOf(b), c.before) << "struck back to grade " << c.grade;
        gm().board().RemoveSlotData(Slot(1));
        SceneServices::Despawn(b);
        h.RunFrames(1);
    }
}

TEST_F(BoardTest, TheRingLiesUnderTheCatAndTheEmblemOverItAndBothGreyWithIt) {
    Cat* cat = Place(8, 9, 0);
    for (int order : {100, 200, 10}) {  // resting, dragged, diving into a merge
        cat->SetSortingOrder(order);
        EXPECT_LT(cat->gradeMark->sortingOrder, cat->SortingOrder()) << order;
        EXPECT_GT(cat->elementMark->sortingOrder, cat->SortingOrder()) << order;
    }
    // While a cat of another kind is dragged, this one greys, marks and all.
    const eng::Color ring = cat->gradeMark->color, emblem = cat->elementMark->color;
    cat->ApplyTint(gm().greyColor);
    EXPECT_FLOAT_EQ(cat->gradeMark->color.g, ring.g * gm().greyColor.g);
    EXPECT_FLOAT_EQ(cat->elementMark->color.g, emblem.g * gm().greyColor.g);
    cat->ApplyTint(eng::Color::White());
    EXPECT_FLOAT_EQ(cat->gradeMark->color.g, ring.g);
}

TEST_F(BoardTest, EveryElementWearsItsOwnEmblemAndShootsItsOwnBullet) {
    std::set<std::string> emblems, bullets;
    for (int element = 0; element < 6; ++element) {
        const int kind = element * 4 + element % 4;  // one kind of each element, of every rarity
        Cat* cat = Place(kind, 1, 15 + element);
        ASSERT_EQ(cat->type, element + 1);
        const std::string emblem = std::string("mark/element/") + ElementArtName(element + 1);
        EXPECT_EQ(cat->elementMark->picture, emblem) << "kind " << kind;
        EXPECT_TRUE(cat->elementMark->owner->IsActiveInHierarchy()) << "kind " << kind << " fighting";
        for (Bullet* b : cat->bullets)
            EXPECT_EQ(b->Get<eng::Sprite>()->picture, std::string("bullet/") + ElementArtName(element + 1));
        emblems.insert(cat->elementMark->picture);
        bullets.insert(cat->bullets.front()->Get<eng::Sprite>()->picture);
        // Back on a make slot it still wears it.
        gm().board().CatSetSlot(cat, Slot(element), false);
        EXPECT_TRUE(cat->elementMark->owner->IsActiveInHierarchy()) << "kind " << kind << " waiting";
    }
    EXPECT_EQ(emblems.size(), 6u);
    EXPECT_EQ(bullets.size(), 6u);
}

}  // namespace
