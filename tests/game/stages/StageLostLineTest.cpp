// The lost line: an enemy at the end says the stage is lost and how many enemies got home, in the
// player's language, for a few seconds, and keeps clear of the offers a failure opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ads/ADGiftPanel.h"
#include "game/ads/Gifts.h"
#include "game/devtools/Scenarios.h"
#include "game/localisation/TextManager.h"
#include "game/ui/Anchors.h"
#include "game/stages/StageFixture.h"

namespace {

bool LineShown(GameManager& gm) {
    const StageView* view = gm.stages().stageView;
    return view && view->lostLine && view->lostLine->IsActiveInHierarchy();
}

TEST_F(StageTest, AnEnemyAtTheEndSaysTheStageIsLostAndHowManyGotHome) {
    PlayStage(7);
    EXPECT_FALSE(LineShown(gm()));
    LeakOneEnemy();
    ASSERT_TRUE(LineShown(gm()));
    EXPECT_EQ(gm().stages().stageView->lostText->GetText(), "Stage lost! Enemies that got home: 1");
    // It stays while the consolation gift is offered, then goes.
    ASSERT_TRUE(gm().gifts().adGiftPanel->activeSelf());
    h.RunSeconds(StageView::kLostShownSeconds - 1);
    EXPECT_TRUE(LineShown(gm()));
    h.RunSeconds(1.5);
    EXPECT_FALSE(LineShown(gm()));

    // The replay counts its own enemies: a second loss says one again.
    gm().gifts().adGiftPanel->CloseBtnClick();
    ASSERT_TRUE(RunUntil([&] { return !gm().fight().aliveEnemies.empty(); }, 8));
    LeakOneEnemy();
    ASSERT_TRUE(LineShown(gm()));
    EXPECT_EQ(gm().stages().stageView->lostText->GetText(), "Stage lost! Enemies that got home: 1");
}

TEST_F(StageTest, TheLostLineSpeaksThePlayersLanguage) {
    TextManager::Instance->LoadText(static_cast<int>(Language::German));
    PlayStage(7);
    LeakOneEnemy();
    ASSERT_TRUE(LineShown(gm()));
    EXPECT_EQ(gm().stages().stageView->lostText->GetText(), "Level verloren! Gegner im Katzenhaus: 1");
}

// A lost boss opens the retry offer in the middle of the screen: the line is beside it, not under it,
// at every window shape.
TEST(StageLostLineTest, TheLineKeepsClearOfTheBossRetryOffer) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{1680, 720}, Shape{2520, 1080}}) {
        purr::HarnessOptions o;
        o.screenWidth = shape.w;
        o.screenHeight = shape.h;
        purr::Harness h(o);
        h.RunFrames(1);
        ASSERT_TRUE(devtools::ApplyScenario(h.gm(), "lost"));
        h.RunSeconds(0.9);
        const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        ASSERT_TRUE(LineShown(h.gm())) << where;
        const ADGiftPanel* offer = h.gm().gifts().adGiftPanel;
        ASSERT_TRUE(offer->activeSelf()) << where;
        const eng::Rect line = ui::CanvasRect(*h.gm().stages().stageView->lostLine,
                                              h.gm().stages().stageView->lostLine->Get<eng::Image>()->size);
        eng::Rect panel = ui::CanvasRect(*offer, offer->Get<eng::Image>()->size);
        panel.max.y += 60;  // the close button stands out of the panel's top right corner
        const bool apart = line.max.x <= panel.min.x || line.min.x >= panel.max.x ||
                           line.max.y <= panel.min.y || line.min.y >= panel.max.y;
        EXPECT_TRUE(apart) << where << ": the line reaches x " << line.max.x << ", the offer starts at "
                           << panel.min.x;
        const eng::Rect screen = ui::SafeCanvasRect(h.scene());
        EXPECT_GE(line.min.x, screen.min.x) << where;
        EXPECT_LE(line.max.y, screen.max.y) << where;
    }
}

}  // namespace
