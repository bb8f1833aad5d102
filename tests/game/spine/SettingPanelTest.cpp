// The settings panel: sliders into the record and the audio, switches guarded by their boost time,
// the rebirth count, the language list, and the save on close.
#include <gtest/gtest.h>

#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/ui/LanguageListPanel.h"
#include "game/boosts/SettingPanel.h"
#include "game/board/Board.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/spine/SpineTestUtil.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "harness/Harness.h"

namespace purr {
namespace {

TEST(SettingPanelTest, SlidersSetTheVolumesAndClosingSavesThem) {
    Harness h(WithRecord(SettledRecord()));
    auto* p = h.gm().panelStack().settingPanel;
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    h.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(p->bgmSlider->GetValue(), 1);
    p->bgmSlider->SetValue(0.25f);
    p->sfxSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(h.record().bgmVolume, 0.25f);
    EXPECT_FLOAT_EQ(h.record().sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(h.platform().MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->masterVolumeSFX, 0.5f);
    EXPECT_NE(ReadRecord(h.dataDir())->sfxVolume, 0.5f);  // not yet saved
    h.Back();
    h.RunSeconds(0.5);
    ASSERT_FALSE(p->activeSelf());
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(saved->bgmVolume, 0.25f);
    EXPECT_FLOAT_EQ(saved->sfxVolume, 0.5f);
}

TEST(SettingPanelTest, SwitchesChangeOnlyWhileTheirBoostHasTime) {
    MyInfo info = SettledRecord();
    info.boostTimes = {0, 0, 0, 120};  // merge boost running, fast boost not
    Harness h(WithRecord(info));
    h.gm().board().autoMerge = true;  // the merge boost's run-time flag, as its boost button sets it
    auto* p = h.gm().panelStack().settingPanel;
    p->SetActive(true);
    EXPECT_EQ(p->automergeOnOffBtn->picture, SettingPanel::onSprite);
    EXPECT_EQ(p->fastOnOffBtn->picture, SettingPanel::offSprite);
    h.ClearSounds();
    p->MergeOnOffBtnClick();
    EXPECT_EQ(h.record().autoMerge, 0);
    EXPECT_EQ(p->automergeOnOffBtn->picture, SettingPanel::offSprite);
    p->FastOnOffBtnClick();
    EXPECT_EQ(h.record().fastGameSettingsValue, 1);  // no fast-boost time: unchanged
    EXPECT_EQ(p->fastOnOffBtn->picture, SettingPanel::offSprite);
    EXPECT_EQ(h.CountSound("Button"), 2);
    p->MergeOnOffBtnClick();  // and back on
    EXPECT_EQ(h.record().autoMerge, 1);
    EXPECT_EQ(p->automergeOnOffBtn->picture, SettingPanel::onSprite);
}

TEST(SettingPanelTest, MergeSwitchShowsOffWhileItsBoostIsNotRunning) {
    MyInfo info = SettledRecord();
    info.autoMerge = 1;
    Harness h(WithRecord(info));
    auto* p = h.gm().panelStack().settingPanel;
    p->SetActive(true);
    EXPECT_EQ(p->automergeOnOffBtn->picture, SettingPanel::offSprite);
    p->MergeOnOffBtnClick();  // no merge-boost time: nothing changes
    EXPECT_EQ(h.record().autoMerge, 1);
}

TEST(SettingPanelTest, RebirthCountShowsOnlyAfterARebirth) {
    for (int rebirths : {0, 2}) {
        MyInfo info = SettledRecord();
        info.rebirthCnt = rebirths;
        Harness h(WithRecord(info));
        auto* p = h.gm().panelStack().settingPanel;
        p->SetActive(true);
        EXPECT_EQ(p->rebirthCntText->owner->activeSelf(), rebirths > 0);
        if (rebirths > 0) {
            EXPECT_EQ(p->rebirthCntText->GetText(), TextManager::Instance->GetOther(25) + " : 2");
        }
        EXPECT_EQ(p->bgmText->GetText(), TextManager::Instance->GetOther(27));
    }
}

TEST(SettingPanelTest, ChoosingALanguageLoadsItRelabelsAndClosesTheList) {
    Harness h(WithRecord(SettledRecord()));
    auto* p = h.gm().panelStack().settingPanel;
    p->SetActive(true);
    h.RunSeconds(0.4);  // popped in
    h.Tap(p->LanguageSelectButton);
    ASSERT_TRUE(p->LanguagePanel->activeSelf());
    EXPECT_EQ(p->LanguagePanel->titleText->GetText(), "Language");
    // The current language's entry is lit, the others are not.
    for (const auto& b : p->LanguagePanel->LanguageButtons)
        EXPECT_EQ(b.Image->picture, b.TargetLanguage == 0 ? "ui/tab_active" : "ui/tab") << b.TargetLanguage;
    p->OnClickLanguageButton(static_cast<int>(Language::Korean));
    h.RunSeconds(0.5);  // the list closes with its bounce
    EXPECT_FALSE(p->LanguagePanel->activeSelf());
    EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(Language::Korean));
    EXPECT_EQ(p->LanguageSelectButtonLabel->GetText(), "한국어");
    EXPECT_EQ(p->bgmText->GetText(), TextManager::Instance->GetOther(27));
    EXPECT_EQ(h.app().ctx().prefs.GetInt("language", -9), static_cast<int>(Language::Korean));
    // Opened again, the list lights Korean.
    h.Tap(p->LanguageSelectButton);
    h.RunSeconds(0.4);
    EXPECT_EQ(p->LanguagePanel->LanguageButtons[1].Image->picture, "ui/tab_active");
    EXPECT_EQ(p->LanguagePanel->LanguageButtons[0].Image->picture, "ui/tab");
    EXPECT_EQ(p->LanguagePanel->titleText->GetText(), "언어");
    // The main screen follows the language at once.
    EXPECT_EQ(h.gm().panelStack().mainScreen->settingText->GetText(), TextManager::Instance->GetOther(29));
}

TEST(SettingPanelTest, DeveloperButtonShowsOnlyWhereTheDeveloperToolsExist) {
    Harness h(WithRecord(SettledRecord()));
    auto* p = h.gm().panelStack().settingPanel;
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    EXPECT_FALSE(p->DebuggerButton->activeSelf());
    p->SetActive(false);
    h.RunSeconds(0.5);
    int opened = 0;
    p->DebuggerObject = h.scene().Create<eng::Object>("Debugger", h.scene().CanvasRoot());
    p->OpenDebugger = [&] { ++opened; };
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    h.RunSeconds(0.4);
    ASSERT_TRUE(p->DebuggerButton->activeSelf());
    h.Tap(p->DebuggerButton->Get<eng::Button>());
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace purr
