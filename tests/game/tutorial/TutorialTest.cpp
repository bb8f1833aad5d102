// The first run's lessons on the real scene, walked as a new player would through stages 1-3 with
// every gate tried on the way; the tap that cannot summon; the recycling tip once; the explanation
// panels of stages 7, 21 and the first bosses.
#include <algorithm>
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/CatSlot.h"
#include "game/board/Board.h"
#include "game/board/SummonButton.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/stages/StageFlow.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/stages/StageDesc.h"
#include "game/ui/Anchors.h"
#include "game/ui/TextMeasure.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// GoogleTest builds a new fixture for each test, so each one begins with its own harness and a new
// player's record. The helpers act through taps and drags and then run the game on, since their
// effects need frames to play out. In these tests the ids from 0 are make slots and 15 and 16 are
// the first two field slots.
class TutorialTest : public ::testing::Test {
  protected:
    GameManager& gm() { return h.gm(); }
    MyInfo& info() { return h.record(); }

    // Looks a slot up by its id, not by its place in allSlots; null if no slot has that id.
    CatSlot* Slot(int id) {
        for (CatSlot* s : gm().board().allSlots)
            if (s->id == id) return s;
        return nullptr;
    }
    // Null means an empty slot or an unknown id. Tests that go on to read the cat's grade or id
    // first need to know that one is there.
    Cat* CatOn(int id) { return Slot(id) ? Slot(id)->cat : nullptr; }
    // A drag from one slot to another, as a finger does it, and the drop's animations run out.
    void Drag(int from, int to) {
        // Both ids must exist, since the slots are dereferenced unchecked. A drag the game refuses
        // is no error here: the caller finds out by looking at the slots afterwards.
        h.DragWorld(Slot(from)->GetPosition(), Slot(to)->GetPosition());
        h.RunSeconds(0.6);
    }
    void TapSummon() {
        h.Tap(gm().board().makeBtn);
        h.RunSeconds(0.3);  // the summon's entrance
    }
    bool SummonTakesTaps() { return static_cast<SummonButton*>(gm().board().makeBtn)->button->interactable; }
    // The list also holds enemies that are switched off, so its size says nothing about how many
    // are on the road.
    int ActiveEnemies() {
        int n = 0;
        for (Enemy* e : gm().fight().enemies) n += e->activeSelf() ? 1 : 0;
        return n;
    }
    // Looks before each 0.1 s step and returns as soon as an enemy is out, so little game time is
    // lost before the caller's next action. The check after the loop covers the last step.
    bool EnemyComesWithin(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (ActiveEnemies() > 0) return true;
            h.RunSeconds(0.1);
        }
        return ActiveEnemies() > 0;
    }
    // Kills every enemy as it appears until the stage is cleared, then lets the next stage open.
    void ClearStage() {
        // The count before the fight is the baseline: the stage is cleared when the sound has
        // played once more. Clears of earlier stages therefore do not end the loop early.
        const int clears = h.CountSound("StageClear");
        // At 60 frames a second this allows 40 seconds, so a stage that never clears fails the
        // test instead of hanging it.
        for (int i = 0; i < 60 * 40 && h.CountSound("StageClear") == clears; ++i) {
            for (Enemy* e : gm().fight().enemies)
                if (e->activeSelf()) e->Die();
            h.RunFrames(1);
        }
        // A failed ASSERT leaves only this helper and the calling test carries on. The walk
        // through the lessons therefore asserts the new stage number itself after each call.
        ASSERT_GT(h.CountSound("StageClear"), clears) << "stage " << info().stage << " was not cleared";
        h.RunSeconds(3.5);  // the next stage routine and its opening
    }
    // A hidden line reads as empty text, so comparing with a lesson row checks both that the line
    // is shown and what it says.
    std::string Hint() {
        return gm().tutorial().tutorialText->owner->activeSelf() ? gm().tutorial().tutorialText->GetText() : std::string();
    }
    // Reads the row in the language loaded at the time of the call, so expectations follow a
    // language change instead of being tied to English.
    std::string Tutorial(int row) { return TextManager::Instance->GetTutorial(row); }

    Harness h;
};

// Plays the three lessons in order on one harness, as each stage relies on the cats left by the
// one before. Around each right move the test also tries wrong ones, and checks that the slots,
// the hint and the enemies have not moved on. info().tutorial counts the finished lessons, from 1
// after the first field drop to 3 after the swap.
TEST_F(TutorialTest, ANewPlayerIsLedThroughTheThreeLessonsToStageFour) {
    // Stage 1: the finger shows the summon button, which takes taps only once the finger moves.
    EXPECT_FALSE(SummonTakesTaps());
    h.RunSeconds(0.7);
    EXPECT_TRUE(SummonTakesTaps());
    EXPECT_TRUE(gm().board().makeBtnMask->activeSelf());
    EXPECT_EQ(Hint(), Tutorial(14));
    // Longer than the 3.5 s within which an enemy must come once the lesson is done, so the empty
    // road means the wave is held back and not merely slow.
    h.RunSeconds(4);
    EXPECT_EQ(ActiveEnemies(), 0) << "no enemy before a cat stands on the field";
    // Plenty for several summons, so that the second tap, which brings no cat, is refused by the
    // lesson and not for want of cash.
    info().cash = 100;
    TapSummon();
    ASSERT_NE(CatOn(0), nullptr);
    EXPECT_FALSE(gm().board().makeBtnMask->activeSelf());
    EXPECT_EQ(Hint(), Tutorial(15));
    TapSummon();
    EXPECT_EQ(CatOn(1), nullptr) << "one cat only in the first lesson";
    h.RunSeconds(3);
    EXPECT_EQ(ActiveEnemies(), 0);
    // Setting the cat on the first field slot finishes the lesson, and only then may enemies come.
    // It also empties slot 0, so the next tap would show a new cat there if summons were open.
    Drag(0, 15);
    EXPECT_EQ(info().tutorial, 1);
    EXPECT_FALSE(gm().tutorial().finger->activeSelf());
    EXPECT_TRUE(EnemyComesWithin(3.5));
    TapSummon();
    EXPECT_EQ(CatOn(0), nullptr) << "summons stay held for the rest of stage 1";
    ClearStage();

    // Stage 2: summon two, merge them, put the merged cat on the second field slot.
    ASSERT_EQ(info().stage, 2);
    EXPECT_TRUE(gm().board().makeBtnMask->activeSelf());
    EXPECT_FALSE(gm().board().makeMaskObj->activeSelf()) << "the summon button is free again";
    EXPECT_EQ(ActiveEnemies(), 0);
    TapSummon();
    ASSERT_NE(CatOn(0), nullptr);
    EXPECT_EQ(Hint(), Tutorial(16)) << "the first tap only summons";
    EXPECT_TRUE(gm().board().makeBtnMask->activeSelf());
    // Slot 16 is empty, so nothing but the lesson's rule stands in the way of this move; the cat
    // must still be on 15 afterwards.
    Drag(15, 16);
    EXPECT_NE(CatOn(15), nullptr) << "a field cat cannot be picked up in this lesson";
    TapSummon();
    ASSERT_NE(CatOn(1), nullptr);
    EXPECT_EQ(Hint(), Tutorial(17));
    // Up once the lesson has the summons it asked for. It stays down while a summon is still
    // awaited, as the test with no cash shows, and is down again when the third lesson ends.
    EXPECT_TRUE(gm().board().isTutorialMake);
    Drag(0, 16);
    EXPECT_NE(CatOn(0), nullptr) << "a grade-1 cat cannot go onto the field here";
    // Both cats are grade 1, so a merge would leave a grade 2 cat on 15 and nothing on 0. The two
    // checks rule out each half of that.
    Drag(0, 15);
    EXPECT_EQ(CatOn(15)->grade, 1) << "no merge onto the first lesson's cat";
    EXPECT_NE(CatOn(0), nullptr);
    Drag(1, 0);
    ASSERT_NE(CatOn(0), nullptr);
    EXPECT_EQ(CatOn(0)->grade, 2);
    EXPECT_EQ(Hint(), Tutorial(18));
    // Kept as a pointer so that later checks tell this very cat from another of the same grade. It
    // is compared again in stage 3, where it must still stand on slot 16.
    Cat* merged = CatOn(0);
    Drag(0, 15);
    EXPECT_EQ(CatOn(0), merged) << "no swap on stage 2";
    // The refused drags must not have opened the gate: still no enemy two seconds later, with the
    // merged cat waiting on its make slot.
    h.RunSeconds(2);
    EXPECT_EQ(ActiveEnemies(), 0);
    Drag(0, 16);
    EXPECT_EQ(info().tutorial, 2);
    EXPECT_EQ(CatOn(16), merged);
    EXPECT_TRUE(EnemyComesWithin(3.5));
    ClearStage();

    // Stage 3: the new poison cat is summoned and swapped with the cat on the first field slot.
    ASSERT_EQ(info().stage, 3);
    EXPECT_TRUE(gm().board().makeBtnMask->activeSelf());
    EXPECT_EQ(Hint(), Tutorial(19));
    EXPECT_TRUE(GameManager::isStop) << "the new poison cat is announced first";
    // The announcement stops the game, so it has to be closed, and its closing run out, before the
    // summon taps below can work.
    h.Back();
    h.RunSeconds(0.6);
    TapSummon();
    TapSummon();
    ASSERT_NE(CatOn(0), nullptr);
    ASSERT_NE(CatOn(1), nullptr);
    EXPECT_EQ(CatOn(0)->id, 4);
    EXPECT_EQ(CatOn(1)->id, 4) << "every summon of this lesson is the new kind";
    EXPECT_EQ(Hint(), Tutorial(20));
    // The old cat has id 0 and the new kind id 4, so the id alone shows who stands where. After
    // this refused move and the next, the lesson count must still be 2.
    Drag(15, 5);
    EXPECT_EQ(CatOn(15)->id, 0) << "only the new kind can be picked up";
    Drag(0, 16);
    EXPECT_EQ(CatOn(16), merged) << "the swap goes only onto the first field slot";
    EXPECT_EQ(info().tutorial, 2);
    // The one swap allowed here: the cat with id 4 goes to the field and the one with id 0 comes
    // back to slot 0. Checking both ends tells a swap from a move that loses the old cat.
    Drag(0, 15);
    EXPECT_EQ(CatOn(15)->id, 4);
    EXPECT_EQ(CatOn(0)->id, 0);
    EXPECT_EQ(info().tutorial, 3);
    EXPECT_FALSE(gm().tutorial().finger->activeSelf());
    EXPECT_FALSE(gm().board().isTutorialMake);
    EXPECT_TRUE(EnemyComesWithin(3.5));
    ClearStage();

    ASSERT_EQ(info().stage, 4);
    EXPECT_TRUE(gm().MainButtonsOpen());
    h.Back();  // the ice cat's announcement
    h.RunSeconds(0.6);
    EXPECT_TRUE(EnemyComesWithin(3.5)) << "stage 4 plays without a lesson";
}

// A tap counts for the lesson only if a cat comes of it. With no cash the hint stays on row 14;
// with 4, enough for this first summon, the same tap brings the cat and moves the hint to row 15.
TEST_F(TutorialTest, ATapThatCannotPayLeavesTheFirstLessonWaitingForIt) {
    h.RunSeconds(0.7);
    info().cash = 0;
    TapSummon();
    EXPECT_EQ(CatOn(0), nullptr);
    EXPECT_FALSE(gm().board().isTutorialMake) << "the lesson still waits for the summon";
    EXPECT_EQ(Hint(), Tutorial(14));
    info().cash = 4;
    TapSummon();
    EXPECT_NE(CatOn(0), nullptr);
    EXPECT_EQ(Hint(), Tutorial(15));
}

TEST_F(TutorialTest, TheFingerStartsFromWhereTheLessonCatWasSetDown) {
    // The point of the finger's run farthest from the field slot it leads to: where it starts.
    auto fingerStart = [&] {
        eng::Camera& cam = h.scene().camera();
        auto canvas = [&](CatSlot* s) { return cam.ScreenToCanvas(cam.WorldToScreen(s->GetPosition())); };
        const eng::Vec2 to = canvas(Slot(15));
        eng::Vec2 start = to;
        // Below any real distance, so the first frame sampled sets the start, even if the finger
        // is on its target at that moment.
        float farthest = -1;
        for (int i = 0; i < 60 * 3; ++i) {  // the hold and the run
            h.RunFrames(1);
            const eng::Vec3 p = gm().tutorial().finger->GetPosition();
            const float d = std::hypot(p.x - to.x, p.y - to.y);
            if (d > farthest) farthest = d, start = {p.x, p.y};
        }
        return std::pair{start, canvas};
    };
    auto near = [](eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 20.0f; };  // a frame of the run
    h.RunSeconds(0.7);
    TapSummon();
    ASSERT_NE(CatOn(0), nullptr);
    auto [start, canvas] = fingerStart();
    EXPECT_TRUE(near(start, canvas(Slot(0)))) << "from the new cat on make slot 0";
    // Uses DragWorld directly, because Drag would run another 0.6 s and the finger could already
    // have left its new start before sampling begins.
    h.DragWorld(Slot(0)->GetPosition(), Slot(3)->GetPosition());  // sampled from the drop on
    ASSERT_NE(CatOn(3), nullptr);
    EXPECT_TRUE(gm().tutorial().finger->activeSelf());
    EXPECT_EQ(Hint(), Tutorial(15));
    // Measured again from scratch after the move. A finger still running from slot 0 would give a
    // start near that empty slot and fail the next check.
    start = fingerStart().first;
    EXPECT_TRUE(near(start, canvas(Slot(3)))) << "the finger follows the cat, not its empty old slot";
    Drag(3, 15);
    EXPECT_EQ(info().tutorial, 1);
    EXPECT_FALSE(gm().tutorial().finger->activeSelf());
}

TEST_F(TutorialTest, TheFingerMakesEveryStrokeFromItsStartForAsLongAsTheLessonWaits) {
    // Sampled every frame: in each stroke the finger must come back out to the start, far from
    // where it leads, not rest on the target after the first run.
    auto strokesFromTheStart = [&](eng::Object* from, eng::Object* to, double strokeSeconds, int strokes) {
        // UI objects already have canvas positions, while slots stand in the world and go through
        // the camera. Both ends must be in canvas units, as the finger's own position is.
        auto point = [&](eng::Object* o) {
            if (o->IsUI()) return eng::Vec2{o->GetPosition().x, o->GetPosition().y};
            eng::Camera& cam = h.scene().camera();
            return cam.ScreenToCanvas(cam.WorldToScreen(o->GetPosition()));
        };
        const eng::Vec2 a = point(from), b = point(to);
        const float span = std::hypot(a.x - b.x, a.y - b.y);
        int full = 0;
        for (int k = 0; k < strokes; ++k) {
            // Reset for each stroke, so one good run at the beginning cannot count for the later
            // ones.
            float farthest = 0;
            for (int f = 0; f < static_cast<int>(strokeSeconds * 60); ++f) {
                h.RunFrames(1);
                const eng::Vec3 p = gm().tutorial().finger->GetPosition();
                farthest = std::max(farthest, std::hypot(p.x - b.x, p.y - b.y));
            }
            // The window is as long as one stroke, so it holds a return to the start wherever in
            // the stroke sampling began. On a span of 500 the finger must get more than 400 away
            // from its target; one resting there stays near 0.
            if (farthest > 0.8f * span) ++full;
        }
        return full;
    };
    // The summon button's finger: a 1 s stroke from above the button onto it.
    h.RunSeconds(0.5);
    EXPECT_EQ(strokesFromTheStart(gm().tutorial().makeFingerPos, gm().board().makeBtn, 1.0, 5), 5);
    // The field finger of the first lesson: a 2.5 s stroke from the new cat to the field slot.
    info().cash = 100;
    TapSummon();
    ASSERT_NE(CatOn(0), nullptr);
    h.RunSeconds(0.2);
    EXPECT_EQ(strokesFromTheStart(Slot(0), Slot(15), 2.5, 4), 4);
}

TEST_F(TutorialTest, TheLessonLineTakesALanguageChangeAtOnce) {
    h.RunSeconds(0.7);
    ASSERT_EQ(Hint(), Tutorial(14));
    // Taken before the language changes, to show below that the font changes together with the
    // words.
    const std::string englishFamily = gm().tutorial().tutorialText->GetFontFamily();
    TextManager::Instance->LoadText(static_cast<int>(Language::Japanese));
    EXPECT_EQ(Hint(), Tutorial(14)) << "the Japanese row, before any frame";
    // The check above reads both sides in the current language, so it would also pass if the load
    // had changed nothing. This one proves that the text is no longer English.
    EXPECT_NE(Hint(), "Tap the button to summon a cat!");
    EXPECT_NE(gm().tutorial().tutorialText->GetFontFamily(), englishFamily);
}

TEST(TutorialLine, TheLessonLineIsDrawnInItsLanguagesFontFromItsFirstFrame) {
    HarnessOptions o;
    o.locales = {"ja_JP", "ja"};
    Harness h(o);
    eng::Label* line = h.gm().tutorial().tutorialText;
    std::string first;
    // Steps one frame at a time and stops at the first one with the line on screen, since a font
    // set a frame late would be missed by a longer run. After 120 frames without the line, the
    // assert below fails.
    for (int i = 0; i < 120 && first.empty(); ++i) {
        h.RunFrames(1);
        if (line->owner->activeSelf()) first = line->GetFontFamily();
    }
    ASSERT_FALSE(first.empty()) << "the first lesson's line was shown";
    // Time for a late font change to happen. If the line had come up in another family and been
    // corrected afterwards, the two names would differ.
    h.RunFrames(3);
    EXPECT_EQ(first, line->GetFontFamily()) << "the first frame already had the Japanese family";
}

TEST(TutorialLine, TheLessonLineKeepsOffTheRoadsAndTheStageRowAtEveryShape) {
    struct Shape {
        int w, h;
    };
    // Each pair of shape and language gets its own harness, twelve in all, because the screen size
    // is fixed when the harness is built.
    for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{1680, 720}, Shape{2520, 1080}}) {
        for (int language : {0, 6, 2}) {  // English, German (the longest lines), Japanese
            SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h << " language " << language);
            HarnessOptions o;
            o.screenWidth = shape.w;
            o.screenHeight = shape.h;
            Harness h(o);
            h.RunFrames(1);
            TextManager::Instance->LoadText(language);
            h.RunSeconds(0.7);
            eng::Label* line = h.gm().tutorial().tutorialText;
            ASSERT_TRUE(line->owner->activeSelf());
            TextMeasure measure;
            ASSERT_TRUE(measure.Ready());
            const eng::Camera& cam = h.scene().camera();
            const auto text = measure.Drawn(*line, cam);
            ASSERT_TRUE(text.has_value());
            // Starts far below any road point so that the first one replaces it. The highest point
            // is then taken from the world to the canvas, the space the drawn text is measured in.
            float roadTop = -1e9f;
            for (eng::Vec2 p : h.gm().fight().moveList) roadTop = std::max(roadTop, p.y + 0.475f);
            const float roadY = cam.ScreenToCanvas(cam.WorldToScreen({0, roadTop, 0})).y;
            EXPECT_GT(text->min.y, roadY) << "the line ends above the road";
            // Canvas heights are counted from the middle of the screen, so the top edge is at half
            // the canvas height.
            EXPECT_LT(text->max.y, h.scene().CanvasSize().y / 2) << "on the screen";
            for (StageDesc* d : h.gm().stages().stageDescs) {
                const eng::Rect icon = ui::CanvasRect(*d, d->image->size);
                // Two rectangles meet only if they overlap both across and upwards, so being clear
                // on one axis is enough. Edges that merely touch do not count as meeting.
                EXPECT_FALSE(text->min.x < icon.max.x && icon.min.x < text->max.x && text->min.y < icon.max.y &&
                             icon.min.y < text->max.y)
                    << "the line meets the stage row";
            }
        }
    }
}

TEST_F(TutorialTest, RecyclingTipShowsTheFirstTimeTheMakeSlotsFillUpOnly) {
    // The lessons hold back summons, so they must be over before the slots can be filled. Clearing
    // the flag makes the tip due again, and stage 12 has no explanation panel of its own that
    // could be mistaken for it.
    h.FinishLessons();
    info().firstTutorial[0] = 0;
    info().stage = 12;
    info().cash = 1000;
    // There are nine make slots: eight taps leave one free, and the ninth, below, fills the row
    // and brings the tip.
    for (int i = 0; i < 8; ++i) TapSummon();
    EXPECT_FALSE(gm().tutorial().tutorialPanel->activeSelf()) << "one make slot is still free";
    TapSummon();
    ASSERT_TRUE(gm().tutorial().tutorialPanel->activeSelf());
    EXPECT_EQ(gm().tutorial().tutorialPanel->titleText->GetText(), Tutorial(6));
    EXPECT_EQ(gm().tutorial().tutorialPanel->descText->GetText(), Tutorial(7));
    EXPECT_EQ(gm().tutorial().tutorialPanel->okText->GetText(), TextManager::Instance->GetShop(0));
    EXPECT_EQ(info().firstTutorial[0], 1);
    EXPECT_TRUE(gm().board().recycle->activeSelf());
    h.Back();
    h.RunSeconds(0.6);
    ASSERT_FALSE(gm().tutorial().tutorialPanel->activeSelf());

    // A cat sold and the slots filled again: no second tip.
    h.DragWorld(Slot(0)->GetPosition(), gm().board().recycle->GetPosition());
    h.RunSeconds(0.6);
    ASSERT_EQ(CatOn(0), nullptr);
    TapSummon();
    // Proves that the row really was filled again. Without it, a tap that brought no cat would
    // also show no panel, and the test would pass for the wrong reason.
    EXPECT_NE(CatOn(0), nullptr);
    EXPECT_FALSE(gm().tutorial().tutorialPanel->activeSelf());
}

TEST_F(TutorialTest, ExplanationPanelsShowOnceAtTheirStagesOfTheFirstRun) {
    h.FinishLessons();
    // Each flag marks one panel as already seen, so they are cleared to make the panels in the
    // table due.
    for (int& shown : info().firstTutorial) shown = 0;
    struct Case {
        int stage;
        int flag;
        int titleRow, descRow;
        bool boss;
    };
    // Each case has its own flag, 1 to 8; flag 0 belongs to the recycling tip. The six boss panels
    // share title row 2 and differ in their description.
    const Case cases[] = {{7, 1, 4, 5, false},    {21, 2, 1, 3, false},   {25, 3, 2, 8, true},
                          {30, 4, 2, 9, true},    {35, 5, 2, 10, true},   {40, 6, 2, 11, true},
                          {205, 7, 2, 12, true},  {305, 8, 2, 13, true}};
    auto play = [&](int stage, int rebirthCnt) {
        // The running stage routine is stopped first so that two do not work on the same stage.
        // The record is set before the new one starts, as the stage and the rebirth count decide
        // whether a panel opens.
        gm().StopRoutine(gm().stages().stageRoutine);
        info().stage = stage;
        info().rebirthCnt = rebirthCnt;
        gm().stages().StartStageRoutine();
        h.RunFrames(1);
    };
    auto close = [&] {
        gm().tutorial().tutorialPanel->SetActive(false);
        h.RunFrames(1);
    };
    for (const Case& c : cases) {
        // The run after a rebirth has to come first, while the flag is still clear. Played after
        // the first run, it would show no panel anyway and prove nothing about rebirths.
        play(c.stage, 1);
        EXPECT_FALSE(gm().tutorial().tutorialPanel->activeSelf()) << "not after a rebirth: stage " << c.stage;
        play(c.stage, 0);
        ASSERT_TRUE(gm().tutorial().tutorialPanel->activeSelf()) << c.stage;
        EXPECT_EQ(info().firstTutorial[c.flag], 1) << c.stage;
        EXPECT_EQ(gm().tutorial().tutorialPanel->titleText->GetText(), Tutorial(c.titleRow)) << c.stage;
        EXPECT_EQ(gm().tutorial().tutorialPanel->descText->GetText(), Tutorial(c.descRow)) << c.stage;
        EXPECT_EQ(gm().tutorial().tutorialPanel->bossImage->owner->activeSelf(), c.boss) << c.stage;
        EXPECT_EQ(gm().tutorial().tutorialPanel->itemImage->owner->activeSelf(), !c.boss) << c.stage;
        close();
        // The same stage and run once more: only the flag set by the first showing differs, so it
        // alone must keep the panel closed.
        play(c.stage, 0);
        EXPECT_FALSE(gm().tutorial().tutorialPanel->activeSelf()) << "only once: stage " << c.stage;
    }
}

}  // namespace
}  // namespace purr
