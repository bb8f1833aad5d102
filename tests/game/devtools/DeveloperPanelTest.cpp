// The developer tools of developer builds: the settings' developer button opens their panel, whose
// first tool opens the review request (the only way to it).
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/boosts/SettingPanel.h"
#include "game/core/GameManager.h"
#include "game/devtools/DeveloperPanel.h"
#include "game/promo/MoreGame.h"
#include "game/spine/SpineTestUtil.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "harness/Harness.h"

namespace purr {
namespace {

TEST(DeveloperPanelTest, TheSettingsButtonOpensTheToolsAndTheirReviewRequest) {
    HarnessOptions o;
    o.services.developerTools = [](eng::Scene& scene) { devtools::BuildDeveloperTools(scene); };
    MyInfo info = SettledRecord();
    o.prepare = [info](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    h.RunFrames(2);
    auto* settings = h.gm().panelStack().settingPanel;
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    h.RunSeconds(0.4);
    ASSERT_TRUE(settings->DebuggerButton->activeSelf());
    h.Tap(settings->DebuggerButton->Get<eng::Button>());
    h.RunSeconds(0.6);
    auto* panel = h.scene().FindObject("DeveloperPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(settings->activeSelf());
    h.Tap(panel->Find("Tool0")->Get<eng::Button>());
    h.RunSeconds(0.6);
    EXPECT_TRUE(MoreGame::Instance->reviewPanel->activeSelf());
}

}  // namespace
}  // namespace purr
