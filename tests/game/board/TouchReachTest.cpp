// A finger on a phone: on a touch screen (844 × 390 CSS pixels at three device pixels each, the
// 44 CSS px touch floor the browser program sets) a touch that misses every cat picks up the nearest
// cat within half the floor, and a drop on open ground goes to the nearest slot within half the floor,
// with the same rules as a drop on it. With a mouse (no floor) only what lies under the pointer counts.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/Physics2D.h"
#include "game/stages/Map.h"
#include "game/stages/MapData.h"
#include "game/stages/StageFlow.h"

namespace {

constexpr int kCssW = 844, kCssH = 390;
constexpr float kPixelRatio = 3;
constexpr float kFloorCss = 44;
constexpr float kNearCss = 21;  // inside half the floor, outside a cat's collider and a slot's box

purr::HarnessOptions Phone() {
    purr::HarnessOptions o;
    o.screenWidth = static_cast<int>(kCssW * kPixelRatio);
    o.screenHeight = static_cast<int>(kCssH * kPixelRatio);
    return o;
}

const eng::Vec2 kSides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// The four sides and the four diagonals.
const eng::Vec2 kAround[] = {{1, 0},
                             {-1, 0},
                             {0, 1},
                             {0, -1},
                             {0.7071f, 0.7071f},
                             {-0.7071f, 0.7071f},
                             {0.7071f, -0.7071f},
                             {-0.7071f, -0.7071f}};

class PhoneBoard : public BoardTest {
  protected:
    PhoneBoard() : BoardTest(Phone()) {}

    void SetUp() override {
        BoardTest::SetUp();
        SetFloor(kFloorCss);
    }

    void SetFloor(float css) { h.scene().SetMinTouchSize(css * kPixelRatio); }

    void ShowMap(int chapter) {
        info().chapter = chapter;
        gm().stages().ChangeMap();
        h.RunFrames(1);
        ASSERT_EQ(gm().stages().map->chapter, chapter);
    }

    // Every make and field slot open, each with a cat of its own grade, so no two of them merge.
    void FillBoard() {
        info().makeSlotCnt = 15;
        info().fieldSlotCnt = 12;
        gm().board().SetMakeSlot();
        gm().board().SetFieldSlot();
        for (size_t i = 0; i < gm().board().allSlots.size(); ++i)
            Place(0, static_cast<int>(i) + 1, gm().board().allSlots[i]->id);
        h.RunFrames(1);
    }

    eng::Vec2 Screen(const eng::Object* o) { return h.scene().camera().WorldToScreen(o->GetPosition()); }
    // `css` CSS pixels from an object's centre along `dir` (screen axes, y down), in screen pixels.
    eng::Vec2 Beside(const eng::Object* o, eng::Vec2 dir, float css) {
        return Screen(o) + dir * (css * kPixelRatio);
    }
    // CSS pixels between a screen point and an object's centre.
    float CssFrom(eng::Vec2 screen, const eng::Object* o) {
        return eng::Vec2::Distance(screen, Screen(o)) / kPixelRatio;
    }

    // Presses at `at` for one frame: the cat the board picked up, if any. Lifts at the same point.
    Cat* PickAt(eng::Vec2 at) {
        h.platform().Press(0, at);
        h.RunFrames(1);
        Cat* picked = gm().board().selectCat1;
        h.platform().Release(0, at);
        h.RunFrames(1);
        return picked;
    }

    // Whether the colliders at a screen point hold something a drop lands on (a slot, a cat, the bin).
    bool LandsOnSomething(eng::Vec2 screen) {
        for (eng::Object* o :
             h.scene().physics().OverlapPointAll(h.scene().camera().ScreenToWorld(screen).xy()))
            if (o->tag == "CatSlot" || o->tag == "Cat" || o->tag == "Recycle") return true;
        return false;
    }

    std::string Where(const CatSlot* s, eng::Vec2 dir) {
        return "slot " + std::to_string(s->id) + " dir (" + std::to_string(dir.x) + ", " +
               std::to_string(dir.y) + ")";
    }
};

// A map, on a phone (touch floor) or a desktop (mouse).
struct Setup {
    int chapter;
    bool touch;
};
void PrintTo(const Setup& s, std::ostream* os) {
    *os << "map " << s.chapter << (s.touch ? ", touch" : ", mouse");
}

class BoardReach : public PhoneBoard, public ::testing::WithParamInterface<Setup> {
  protected:
    void SetUp() override {
        PhoneBoard::SetUp();
        if (!GetParam().touch) SetFloor(0);
        ShowMap(GetParam().chapter);
        FillBoard();
    }
};

TEST_P(BoardReach, ATouchBesideACatPicksItUpOnlyOnATouchScreen) {
    for (CatSlot* slot : gm().board().allSlots) {
        Cat* cat = slot->cat;
        for (eng::Vec2 dir : kAround) {
            const eng::Vec2 at = Beside(cat, dir, kNearCss);
            for (CatSlot* other : gm().board().allSlots)
                ASSERT_TRUE(other == slot || CssFrom(at, other) > kFloorCss / 2) << Where(slot, dir);
            EXPECT_EQ(PickAt(at), GetParam().touch ? cat : nullptr) << Where(slot, dir);
            // Lifted where it was picked up: the cat is home again.
            EXPECT_EQ(slot->cat, cat) << Where(slot, dir);
            EXPECT_EQ(cat->GetPosition().xy(), slot->GetPosition().xy()) << Where(slot, dir);
            EXPECT_EQ(gm().board().selectCat1, nullptr);
        }
    }
}

TEST_P(BoardReach, ADropBesideAFreeSlotLandsThereOnlyOnATouchScreen) {
    auto& slots = gm().board().allSlots;
    for (CatSlot* target : slots) {
        Cat* resident = target->cat;
        gm().board().RemoveSlotData(target);
        h.scene().pools().Despawn(resident);
        // The cat comes from the slot farthest away, so the drag crosses the board.
        CatSlot* from = slots.front();
        for (CatSlot* s : slots)
            if (eng::Vec2::Distance(s->GetPosition().xy(), target->GetPosition().xy()) >
                eng::Vec2::Distance(from->GetPosition().xy(), target->GetPosition().xy()))
                from = s;
        Cat* cat = from->cat;
        for (eng::Vec2 dir : kSides) {
            h.DragScreen(Screen(cat), Beside(target, dir, kNearCss));
            CatSlot* expected = GetParam().touch ? target : from;
            EXPECT_EQ(cat->catSlot, expected) << Where(target, dir);
            EXPECT_EQ(expected->cat, cat) << Where(target, dir);
            EXPECT_EQ(cat->GetPosition().xy(), expected->GetPosition().xy()) << Where(target, dir);
            EXPECT_EQ(cat->isMakeSlot, !expected->isField) << Where(target, dir);
            EXPECT_EQ(Record(expected->id), SlotData(expected->id, 1, cat->id, cat->grade))
                << Where(target, dir);
            if (cat->catSlot != from) gm().board().CatSetSlot(cat, from, false);
            EXPECT_EQ(target->cat, nullptr);
        }
        Place(0, 100 + target->id, target->id);
    }
}

TEST_P(BoardReach, ADropOutOfEverySlotsReachReturnsTheCatHome) {
    info().stage = 4;  // the bin shows while dragging, as in play
    auto& slots = gm().board().allSlots;
    int probes = 0;
    for (CatSlot* near : slots)
        for (eng::Vec2 dir : kSides) {
            // Just beyond half the floor of this slot, and of every other one.
            const eng::Vec2 at = Beside(near, dir, kFloorCss / 2 + 3);
            bool clear = !LandsOnSomething(at) && at.x > 0 && at.y > 0 && at.x < kCssW * kPixelRatio &&
                         at.y < kCssH * kPixelRatio;
            for (CatSlot* s : slots) clear = clear && CssFrom(at, s) > kFloorCss / 2 + 1;
            if (!clear) continue;
            ++probes;
            CatSlot* home = slots[static_cast<size_t>(near == slots.front())];
            Cat* cat = home->cat;
            h.DragScreen(Screen(cat), at);
            EXPECT_EQ(cat->catSlot, home) << Where(near, dir);
            EXPECT_EQ(home->cat, cat) << Where(near, dir);
            EXPECT_EQ(cat->GetPosition().xy(), home->GetPosition().xy()) << Where(near, dir);
            EXPECT_TRUE(cat->activeSelf()) << Where(near, dir);
        }
    EXPECT_GE(probes, 8) << "too few points out of every slot's reach to probe";
}

// Every chapter's map on a phone (a button standing within a cat's reach would take the touch), and
// the main map and one other with a mouse.
std::vector<Setup> Setups() {
    std::vector<Setup> out;
    for (int chapter = 0;
         std::filesystem::exists(std::filesystem::path(PURR_SOURCE_ASSETS) / MapResourcePath(chapter));
         ++chapter)
        out.push_back({chapter, true});
    out.push_back({0, false});
    out.push_back({15, false});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Maps, BoardReach, ::testing::ValuesIn(Setups()), [](const auto& info) {
    return "map" + std::to_string(info.param.chapter) + (info.param.touch ? "Touch" : "Mouse");
});

TEST_F(PhoneBoard, ADropBesideAnEqualCatMergesAndBesideAnotherSwaps) {
    info().stage = 4;  // below stage 6 a merge gains exactly one grade
    Cat* a = Place(0, 3, 0);
    Cat* b = Place(0, 3, 1);
    Cat* c = Place(4, 2, 15);
    h.RunFrames(1);
    h.DragScreen(Screen(a), Beside(b, {0, 1}, kNearCss));
    h.RunSeconds(0.5);
    EXPECT_EQ(Slot(1)->cat, b);
    EXPECT_EQ(b->grade, 4);
    EXPECT_EQ(Slot(0)->cat, nullptr);
    EXPECT_FALSE(a->activeSelf());

    h.DragScreen(Screen(b), Beside(c, {-1, 0}, kNearCss));
    EXPECT_EQ(Slot(15)->cat, b);
    EXPECT_EQ(Slot(1)->cat, c);
    EXPECT_EQ(b->grade, 4);
    EXPECT_EQ(c->grade, 2);
}

// Locked and merging cats take no touch, near or not: the finger passes them over for a free cat
// within its reach, if any; a drop beside one meets its occupied slot and the dragged cat goes home.
TEST_F(PhoneBoard, LockedAndMergingCatsAreNotReachedByANearTouch) {
    Cat* mover = Place(4, 1, 15);
    Cat* other = Place(0, 1, 1);  // 1.3 units (44.7 CSS px) right of slot 0
    for (bool lock : {true, false}) {
        Cat* held = Place(0, 2, 0);
        (lock ? held->isLock : held->isUnion) = true;
        h.RunFrames(1);
        const std::string what = lock ? "locked" : "merging";
        // Beside the held cat, on the side away from the other cat: nothing to pick up.
        EXPECT_EQ(PickAt(Beside(held, {-1, 0}, kNearCss)), nullptr) << what;
        // Between the two, nearer the held cat but within reach of the free one (a wider floor):
        // the free one.
        SetFloor(50);
        const eng::Vec2 between = Beside(held, {1, 0}, kNearCss);
        ASSERT_LE(CssFrom(between, other), 25) << what;
        EXPECT_EQ(PickAt(between), other) << what;
        EXPECT_EQ(Slot(1)->cat, other) << what;
        SetFloor(kFloorCss);
        // A drop beside it: back home, the held cat untouched.
        h.DragScreen(Screen(mover), Beside(held, {-1, 0}, kNearCss));
        EXPECT_EQ(Slot(15)->cat, mover) << what;
        EXPECT_EQ(Slot(0)->cat, held) << what;
        EXPECT_EQ(held->grade, 2) << what;
        held->isLock = held->isUnion = false;
        gm().board().RemoveSlotData(Slot(0));
        h.scene().pools().Despawn(held);
    }
}

// While dragging, the cat shows the form of the slot a drop would reach: waiting beside a make slot
// (here one set outside the make area), fighting beside a field slot.
TEST_F(PhoneBoard, ADraggedCatShowsTheFormOfTheSlotWithinReach) {
    Cat* cat = Place(0, 1, 15);
    Slot(1)->SetActive(true);
    Slot(1)->SetPosition({0, 0, 0});
    Slot(16)->SetActive(true);
    h.RunFrames(1);
    h.platform().Press(0, Screen(cat));
    h.RunFrames(1);
    struct Step {
        const CatSlot* near;
        bool waiting;
    };
    for (Step step : {Step{Slot(1), true}, Step{Slot(16), false}, Step{Slot(1), true}}) {
        h.platform().Move(0, Beside(step.near, {0, -1}, kNearCss));
        h.RunFrames(1);
        EXPECT_EQ(cat->isMakeSlot, step.waiting) << "beside slot " << step.near->id;
    }
    h.platform().Release(0, Beside(Slot(1), {0, -1}, kNearCss));
    h.RunFrames(1);
    EXPECT_EQ(Slot(1)->cat, cat);
    EXPECT_TRUE(cat->isMakeSlot);
}

// The first lessons' rules hold for a near touch as for a direct one: in the second lesson a field
// cat stays put and a grade-1 cat does not go onto the field.
TEST_F(PhoneBoard, TheLessonsRulesHoldForANearTouch) {
    info().stage = 2;
    info().tutorial = 1;
    Cat* fighter = Place(0, 2, 15);
    Cat* waiting = Place(0, 1, 0);
    Slot(16)->SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(PickAt(Beside(fighter, {0, 1}, kNearCss)), nullptr);
    EXPECT_EQ(PickAt(Beside(waiting, {0, 1}, kNearCss)), waiting) << "a make cat is still picked up";
    h.DragScreen(Screen(waiting), Beside(Slot(16), {0, 1}, kNearCss));
    EXPECT_EQ(Slot(0)->cat, waiting);
    EXPECT_EQ(Slot(16)->cat, nullptr);
}

// A touch the interface takes (a button under the finger) is the button's, even with a cat in reach.
TEST_F(PhoneBoard, ATouchOnAButtonPicksNoCatBesideIt) {
    const eng::Vec2 button = h.ScreenPointOf(gm().board().makeBtn);
    CatSlot* slot = Slot(0);
    slot->SetPosition(h.scene().camera().ScreenToWorld(button + eng::Vec2{kNearCss * kPixelRatio, 0}));
    Cat* cat = Place(0, 1, 0);
    h.RunFrames(1);
    ASSERT_FALSE(LandsOnSomething(button));
    EXPECT_EQ(PickAt(button), nullptr);
    // The same distance on open ground, past the button's edge, reaches it.
    EXPECT_EQ(PickAt(Beside(cat, {1, 0}, kNearCss)), cat);
}

// What lies under the finger comes first: a drop on the bin or on a free slot lands there though
// another cat's centre stands nearer than half the floor.
TEST_F(PhoneBoard, ADropOnTheBinOrASlotLandsThereThoughACatIsInReach) {
    info().stage = 4;  // the bin shows while dragging
    for (bool onBin : {true, false}) {
        const std::string what = onBin ? "bin" : "slot";
        Cat* cat = Place(0, 1, 0);
        eng::Object* under = onBin ? static_cast<eng::Object*>(gm().board().recycle) : Slot(15);
        Slot(15)->SetActive(true);
        if (!onBin) Slot(15)->SetPosition({0, 0, 0});
        // A point just inside the upper right corner of what lies under the finger, farther from its
        // centre than half the floor, and a cat on a slot 21 CSS px right of that point (its box
        // begins just past the edge).
        const float half = under->Get<eng::BoxCollider>()->size.x / 2 - 0.05f;
        const eng::Vec2 at =
            h.scene().camera().WorldToScreen(under->GetPosition() + eng::Vec3(half, half, 0));
        ASSERT_GT(CssFrom(at, under), kFloorCss / 2) << what;
        Slot(16)->SetActive(true);
        Slot(16)->SetPosition(h.scene().camera().ScreenToWorld(at + eng::Vec2{kNearCss * kPixelRatio, 0}));
        Cat* near = Place(4, 2, 16);
        h.RunFrames(1);
        h.DragScreen(Screen(cat), at);
        EXPECT_EQ(Slot(16)->cat, near) << what;
        EXPECT_EQ(near->grade, 2) << what;
        EXPECT_EQ(cat->activeSelf(), !onBin) << what;
        EXPECT_EQ(Slot(15)->cat, onBin ? nullptr : cat) << what;
        EXPECT_EQ(Slot(0)->cat, nullptr) << what;
        for (int id : {15, 16})
            if (Cat* c = Slot(id)->cat) {
                gm().board().RemoveSlotData(Slot(id));
                h.scene().pools().Despawn(c);
            }
    }
}

}  // namespace
