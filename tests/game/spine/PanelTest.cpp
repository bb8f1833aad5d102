// Panels on the real scene: pop-in and close timing, the dimming mask, the stack and the back key,
// the quit confirmation, and the main-screen buttons.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/boosts/SettingPanel.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/spine/SpineTestUtil.h"
#include "game/ui/GameClosePanel.h"
#include "game/ui/MainScreen.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelStack.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// A settled player (stage 12), so no start-up rule resets the record between launches.
class PanelTest : public ::testing::Test {
  protected:
    // The save must exist before the game launches, so the prepare callback from Options() writes
    // it. Options() is static and touches no member, so it can run while h is still being
    // constructed.
    PanelTest() : h(Options()) { h.RunFrames(2); }
    static HarnessOptions Options() {
        HarnessOptions o;
        o.prepare = [](const std::filesystem::path& dir) { WriteRecord(dir, SettledRecord()); };
        return o;
    }
    GameManager& gm() { return h.gm(); }
    Harness h;
};

TEST_F(PanelTest, BackKeyWithNothingOpenAsksToQuitWithTheTextTable) {
    h.Back();
    auto* quit = gm().panelStack().gameClosePanel;
    ASSERT_TRUE(quit->activeSelf());
    ASSERT_EQ(gm().panelStack().panels.size(), 1u);
    EXPECT_EQ(gm().panelStack().panels.back(), quit);
    EXPECT_EQ(quit->titleText->GetText(), TextManager::Instance->GetOther(16));
    EXPECT_EQ(quit->yesText->GetText(), TextManager::Instance->GetOther(17));
    EXPECT_EQ(quit->noText->GetText(), TextManager::Instance->GetOther(18));
    EXPECT_FALSE(quit->titleText->GetText().empty());
    // The mask dims directly behind it.
    ASSERT_NE(quit->maskPanel, nullptr);
    EXPECT_TRUE(quit->maskPanel->activeSelf());
    EXPECT_EQ(quit->maskPanel->openPanel, quit);
    EXPECT_EQ(quit->maskPanel->GetParent(), quit->GetParent());
    EXPECT_EQ(quit->maskPanel->GetSiblingIndex(), quit->GetSiblingIndex() - 1);
    h.RunFrames(1);
    EXPECT_TRUE(GameManager::isStop);
}

TEST_F(PanelTest, OpeningPopsInFromATenthToFullSizeInThreeTenths) {
    auto* panel = gm().panelStack().settingPanel;
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_LT(panel->localScale.x, 1.0f);
    h.RunSeconds(0.31);
    EXPECT_NEAR(panel->localScale.x, 1.0f, 1e-4);
}

TEST_F(PanelTest, CloseBouncesThenShrinksAndHidesAfterFourTenths) {
    auto* panel = gm().panelStack().settingPanel;
    panel->SetActive(true);
    h.RunSeconds(0.4);
    h.ClearSounds();
    panel->Close();
    h.RunSeconds(0.1);
    EXPECT_NEAR(panel->localScale.x, 1.1f, 0.02f);
    EXPECT_TRUE(panel->activeSelf());
    h.RunSeconds(0.25);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(panel->localScale.x, 1.0f);
    h.RunSeconds(0.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gm().panelStack().panels.empty());
    EXPECT_FALSE(GameManager::isStop);
    EXPECT_EQ(h.CountSound("Button"), 1);
    // Ready for the next opening at full size.
    EXPECT_FALSE(panel->isClick);
}

TEST_F(PanelTest, DoubleCloseRunsOneCloseWithOneSound) {
    auto* panel = gm().panelStack().gameClosePanel;
    panel->SetActive(true);
    h.RunSeconds(0.4);
    h.ClearSounds();
    h.Tap(panel->noBtn);
    h.Tap(panel->noBtn);
    panel->Close();
    h.RunSeconds(0.5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(h.CountSound("Button"), 1);
    EXPECT_TRUE(gm().panelStack().panels.empty());
}

TEST_F(PanelTest, BackClosesTheNewerPanelFirstThenTheOlder) {
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    h.RunSeconds(0.4);
    gm().panelStack().gameClosePanel->SetActive(true);
    h.RunSeconds(0.4);
    ASSERT_EQ(gm().panelStack().panels.size(), 2u);
    // Two masks, each directly behind its own panel.
    EXPECT_NE(gm().panelStack().settingPanel->maskPanel, gm().panelStack().gameClosePanel->maskPanel);

    h.Back();
    h.RunSeconds(0.5);
    EXPECT_FALSE(gm().panelStack().gameClosePanel->activeSelf());
    EXPECT_TRUE(gm().panelStack().settingPanel->activeSelf());
    ASSERT_EQ(gm().panelStack().panels.size(), 1u);
    EXPECT_EQ(gm().panelStack().panels.back(), gm().panelStack().settingPanel);
    h.RunFrames(1);
    EXPECT_TRUE(GameManager::isStop);  // the remaining panel holds the pause

    h.Back();
    h.RunSeconds(0.5);
    EXPECT_FALSE(gm().panelStack().settingPanel->activeSelf());
    EXPECT_TRUE(gm().panelStack().panels.empty());
    h.RunFrames(1);
    EXPECT_FALSE(GameManager::isStop);
    EXPECT_FALSE(gm().panelStack().gameClosePanel->activeSelf());  // no quit question came up on the way
}

TEST_F(PanelTest, APanelClosedOutOfOrderLeavesTheOtherOnTheStack) {
    gm().panelStack().settingPanel->SetActive(true);
    gm().panelStack().gameClosePanel->SetActive(true);
    h.RunSeconds(0.4);
    gm().panelStack().settingPanel->Close();  // the older one, closed by code
    h.RunSeconds(0.5);
    ASSERT_EQ(gm().panelStack().panels.size(), 1u);
    EXPECT_EQ(gm().panelStack().panels.back(), gm().panelStack().gameClosePanel);
    h.Back();
    h.RunSeconds(0.5);
    EXPECT_FALSE(gm().panelStack().gameClosePanel->activeSelf());
    EXPECT_TRUE(gm().panelStack().panels.empty());
}

TEST_F(PanelTest, MaskTapClosesUnlessOnlyTheButtonCloses) {
    for (bool onlyBtn : {false, true}) {
        auto* panel = gm().panelStack().settingPanel;
        panel->onlyBtnClose = onlyBtn;
        panel->SetActive(true);
        h.RunSeconds(0.4);
        // A point on the dim area, well away from the panel.
        eng::Vec2 corner{20, static_cast<float>(h.platform().ScreenHeight()) - 20};
        ASSERT_EQ(h.scene().RaycastUI(corner), panel->maskPanel);
        h.TapScreen(corner);
        h.RunSeconds(0.5);
        EXPECT_EQ(panel->activeSelf(), onlyBtn) << "onlyBtnClose " << onlyBtn;
        if (panel->activeSelf()) {
            panel->Close();
            h.RunSeconds(0.5);
        }
        EXPECT_TRUE(gm().panelStack().panels.empty());
    }
}

TEST_F(PanelTest, WithEveryMaskInUseANewOneIsMade) {
    size_t before = gm().panelStack().maskPanels.size();
    std::vector<MaskPanel*> taken;
    for (size_t i = 0; i < before; ++i) {
        auto* m = gm().panelStack().GetMaskPanel();
        m->SetActive(true);
        taken.push_back(m);
    }
    gm().panelStack().settingPanel->SetActive(true);
    ASSERT_NE(gm().panelStack().settingPanel->maskPanel, nullptr);
    EXPECT_EQ(gm().panelStack().maskPanels.size(), before + 1);
    for (auto* m : taken) EXPECT_NE(gm().panelStack().settingPanel->maskPanel, m);
}

TEST_F(PanelTest, YesOnTheQuitPanelQuitsAndSaves) {
    h.Back();
    h.RunSeconds(0.4);
    h.record().cash = 9090;
    h.Tap(gm().panelStack().gameClosePanel->yesBtn);
    EXPECT_TRUE(h.app().QuitRequested());
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cash, 9090);
}

// The main-screen buttons: settings always answers; the others only from stage 4 or after a rebirth.
struct GateCase {
    int stage;
    int rebirthCnt;
    bool open;
};

class MainButtons : public ::testing::TestWithParam<GateCase> {};

TEST_P(MainButtons, AnswerOnlyFromStageFourOrAfterARebirth) {
    const GateCase c = GetParam();
    MyInfo info = SettledRecord();
    info.stage = c.stage;
    info.rebirthCnt = c.rebirthCnt;
    HarnessOptions o;
    o.prepare = [&](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    h.RunFrames(2);
    auto* ms = h.gm().panelStack().mainScreen;
    h.ClearSounds();
    h.Tap(ms->settingBtn);
    EXPECT_EQ(h.CountSound("Button"), 1);
    EXPECT_TRUE(h.gm().panelStack().settingPanel->activeSelf());
    h.gm().panelStack().settingPanel->SetActive(false);
    h.RunFrames(1);

    std::vector<eng::Button*> gated{ms->catBtn, ms->shopBtn, ms->chapterBtn, ms->bgBtn};
    for (auto* b : ms->boostBtns) gated.push_back(b);
    for (auto* b : gated) {
        h.ClearSounds();
        b->Click();
        h.RunFrames(1);
        EXPECT_EQ(h.CountSound("Button"), c.open ? 1 : 0) << b->owner->name;
    }
}

// Stage 4 without a rebirth is the lowest stage expected to open the gate; the last case shows
// that a single rebirth opens it even at stage 1.
INSTANTIATE_TEST_SUITE_P(Cases, MainButtons,
                         ::testing::Values(GateCase{1, 0, false}, GateCase{3, 0, false}, GateCase{4, 0, true},
                                           GateCase{1, 1, true}));

}  // namespace
}  // namespace purr

namespace purr {
namespace {

TEST(MainScreenLayout, EdgePiecesKeepClearOfTheUnsafeMargins) {
    // The same screen with and without a 60-pixel notch margin at the left (90 interface units at 720).
    auto positions = [](float margin) {
        HarnessOptions o;
        o.safeArea = {margin, 0, 0, 0};
        Harness h(o);
        h.RunFrames(2);
        auto& ms = *h.gm().panelStack().mainScreen;
        return std::pair{ms.cashText->owner->GetParent()->localPosition.x,
                         ms.settingBtn->owner->localPosition.x};
    };
    auto [cash0, setting0] = positions(0);
    auto [cash1, setting1] = positions(60);
    EXPECT_NEAR(cash1 - cash0, 90, 0.01);
    EXPECT_NEAR(setting1 - setting0, -90, 0.01);
}

}  // namespace
}  // namespace purr

namespace purr {
namespace {

TEST_F(PanelTest, AnOpeningPanelComesInFrontOfWhatWasShownBefore) {
    // Something shown on the canvas after the panels were built (an announcement, a full screen).
    auto* later = h.scene().Create<eng::Object>("Announcement", h.scene().CanvasRoot());
    later->Add<eng::Image>()->size = {4000, 4000};
    auto* quit = gm().panelStack().gameClosePanel;
    h.Back();
    EXPECT_GT(quit->GetSiblingIndex(), later->GetSiblingIndex());
    EXPECT_GT(quit->maskPanel->GetSiblingIndex(), later->GetSiblingIndex());
    h.RunSeconds(0.4);
    EXPECT_EQ(h.scene().RaycastUI(h.ScreenPointOf(quit->yesBtn->owner)), quit->yesBtn->owner);
}

}  // namespace
}  // namespace purr
