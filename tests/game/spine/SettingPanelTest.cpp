// The settings panel: sliders into the record and the audio, switches guarded by their boost time,
// the rebirth count, the language list, and the save on close.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Prefs.h"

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

// A host whose Japanese and Chinese fonts come after the start, as a browser tab's do: the default
// family is there, the others once `arrive` has them, and every request for one is kept.
struct LateFonts {
    std::set<std::string> there{"CookieRun"};
    std::vector<std::pair<int, int>> asked;  // (language, the language shown meanwhile)
    HarnessOptions Options(HarnessOptions o = WithRecord(SettledRecord())) {
        o.services.lateGlyphs.familyReady = [this](const std::string& family) { return there.count(family) > 0; };
        o.services.lateGlyphs.fetch = [this](int language, int shown) { asked.emplace_back(language, shown); };
        return o;
    }
};

constexpr int kEnglish = static_cast<int>(Language::English), kJapanese = static_cast<int>(Language::Japanese),
              kSimplified = static_cast<int>(Language::ChineseSimplified);

int StoredLanguage(Harness& h) {
    return h.app().ctx().prefs.GetInt(TextManager::kPrefKey, -9);
}

// The list's lit entries.
std::vector<int> LitEntries(const SettingPanel* p) {
    std::vector<int> lit;
    for (const auto& b : p->LanguagePanel->LanguageButtons)
        if (b.Image->picture == "ui/tab_active") lit.push_back(b.TargetLanguage);
    return lit;
}

TEST(SettingPanelTest, ALanguageWhoseFontIsOnItsWayIsChosenAtOnceAndShownWhenItComes) {
    LateFonts fonts;
    Harness h(fonts.Options());
    auto* p = h.gm().panelStack().settingPanel;
    auto* tm = TextManager::Instance;
    const std::string englishMusic = tm->GetOther(27);
    int loads = 0;
    const int subscription = TextManager::UpdateTextFont.Subscribe([&] { ++loads; });
    h.Tap(h.gm().panelStack().mainScreen->settingBtn);
    h.RunSeconds(0.4);
    EXPECT_FALSE(p->languageLoadingText->owner->activeSelf());
    h.Tap(p->LanguageSelectButton);
    h.RunSeconds(0.4);
    h.Tap(p->LanguagePanel->LanguageButtons[kJapanese].Button);
    h.RunSeconds(0.5);

    // Taken and stored at once, asked for, but not drawn: the texts and fonts stay English's.
    EXPECT_FALSE(p->LanguagePanel->activeSelf());
    EXPECT_EQ(StoredLanguage(h), kJapanese);
    EXPECT_EQ(fonts.asked, (std::vector<std::pair<int, int>>{{kJapanese, kEnglish}}));
    EXPECT_EQ(TextManager::currentLanguage, kEnglish);
    EXPECT_EQ(tm->ChosenLanguage(), kJapanese);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(p->bgmText->GetText(), englishMusic);
    EXPECT_EQ(p->bgmText->GetFontFamily(), "CookieRun");
    EXPECT_EQ(p->LanguageSelectButtonLabel->GetText(), "日本語");
    ASSERT_TRUE(p->languageLoadingText->owner->activeSelf());
    EXPECT_EQ(p->languageLoadingText->GetText(), "Loading the language…");
    h.Tap(p->LanguageSelectButton);
    h.RunSeconds(0.4);
    EXPECT_EQ(LitEntries(p), std::vector<int>{kJapanese});
    EXPECT_EQ(p->LanguagePanel->titleText->GetText(), "Language");

    // Something else arrives first: nothing changes.
    tm->GlyphsArrived();
    EXPECT_EQ(TextManager::currentLanguage, kEnglish);
    // The font comes while the panel is open: texts and fonts switch in the same frame.
    fonts.there.insert("JP");
    tm->GlyphsArrived();
    EXPECT_EQ(TextManager::currentLanguage, kJapanese);
    EXPECT_FALSE(tm->LanguagePending());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(p->bgmText->GetText(), tm->GetOther(27));
    EXPECT_NE(p->bgmText->GetText(), englishMusic);
    EXPECT_FALSE(p->languageLoadingText->owner->activeSelf());
    h.RunFrames(2);
    EXPECT_EQ(p->bgmText->GetFontFamily(), "JP");
    EXPECT_EQ(fonts.asked.size(), 1u);
    TextManager::UpdateTextFont.Unsubscribe(subscription);
}

TEST(SettingPanelTest, AChosenLanguageWhoseFontCannotComeLeavesTheOneShownChosen) {
    LateFonts fonts;
    MyInfo info = SettledRecord();
    info.rebirthCnt = 1;  // the loading line shares its row with the rebirth count
    Harness h(fonts.Options(WithRecord(info)));
    auto* p = h.gm().panelStack().settingPanel;
    auto* tm = TextManager::Instance;
    p->SetActive(true);
    h.RunSeconds(0.4);
    p->OnClickLanguageButton(kSimplified);
    h.RunSeconds(0.5);
    ASSERT_TRUE(p->languageLoadingText->owner->activeSelf());
    EXPECT_TRUE(p->rebirthCntText->owner->activeSelf());
    EXPECT_NE(p->languageLoadingText->owner->localPosition.y, p->rebirthCntText->owner->localPosition.y);

    tm->GlyphsFailed(kJapanese);  // not the one waited for
    EXPECT_EQ(tm->ChosenLanguage(), kSimplified);
    tm->GlyphsFailed(kSimplified);
    EXPECT_EQ(tm->ChosenLanguage(), kEnglish);
    EXPECT_EQ(StoredLanguage(h), kEnglish);
    h.RunFrames(1);  // the open panel follows
    EXPECT_FALSE(p->languageLoadingText->owner->activeSelf());
    EXPECT_EQ(p->LanguageSelectButtonLabel->GetText(), "English");
    // A font that comes afterwards switches nothing: the choice was dropped.
    fonts.there.insert("SC");
    tm->GlyphsArrived();
    EXPECT_EQ(TextManager::currentLanguage, kEnglish);
}

TEST(SettingPanelTest, AnotherChoiceWhileAFontIsOnItsWayReplacesIt) {
    LateFonts fonts;
    Harness h(fonts.Options());
    auto* p = h.gm().panelStack().settingPanel;
    auto* tm = TextManager::Instance;
    p->SetActive(true);
    h.RunSeconds(0.4);
    p->OnClickLanguageButton(kJapanese);
    p->OnClickLanguageButton(kSimplified);  // also on its way: it is the one waited for now
    EXPECT_EQ(tm->ChosenLanguage(), kSimplified);
    EXPECT_EQ(StoredLanguage(h), kSimplified);
    fonts.there.insert("JP");
    tm->GlyphsArrived();
    EXPECT_EQ(TextManager::currentLanguage, kEnglish) << "the Japanese font came, but Japanese is no longer chosen";
    p->OnClickLanguageButton(static_cast<int>(Language::French));  // drawn in the default family: at once
    EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(Language::French));
    EXPECT_FALSE(tm->LanguagePending());
    fonts.there.insert("SC");
    tm->GlyphsArrived();
    EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(Language::French));
    EXPECT_EQ(fonts.asked, (std::vector<std::pair<int, int>>{{kJapanese, kEnglish}, {kSimplified, kEnglish}}));
}

TEST(SettingPanelTest, AStoredLanguageWhoseFontIsNotThereStartsInEnglishUntilItComes) {
    LateFonts fonts;
    HarnessOptions o = WithRecord(SettledRecord());
    o.locales = {"fr_FR"};
    auto record = o.prepare;
    o.prepare = [record](const std::filesystem::path& dir) {
        record(dir);
        eng::Prefs prefs;
        prefs.Open(dir / "prefs.json");
        prefs.SetInt(TextManager::kPrefKey, kJapanese);
        prefs.Save();
    };
    TextManager::currentLanguage = kJapanese;  // as another scene's table left it
    Harness h(fonts.Options(o));
    auto* tm = TextManager::Instance;
    EXPECT_EQ(TextManager::currentLanguage, kEnglish);
    EXPECT_EQ(tm->ChosenLanguage(), kJapanese);
    EXPECT_EQ(h.gm().panelStack().mainScreen->settingText->GetText(), "Settings");
    EXPECT_EQ(fonts.asked, (std::vector<std::pair<int, int>>{{kJapanese, kEnglish}}));
    fonts.there.insert("JP");
    tm->GlyphsArrived();
    EXPECT_EQ(TextManager::currentLanguage, kJapanese);
    EXPECT_EQ(h.gm().panelStack().mainScreen->settingText->GetText(), tm->GetOther(29));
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
