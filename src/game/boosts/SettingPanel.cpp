// The settings panel.
#include "game/boosts/SettingPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/board/Board.h"
#include "game/boosts/BoostBtn.h"
#include "game/ui/LanguageListPanel.h"
#include "game/boosts/Boosts.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

namespace {

const eng::Color kOnColor = eng::Color::FromBytes(0x7c, 0xc8, 0x4a);
const eng::Color kOffColor = eng::Color::FromBytes(0xb9, 0xb0, 0xa6);

void PlayButton() {
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
}

std::string Other(int row) {
    return TextManager::Instance ? TextManager::Instance->GetOther(row) : std::string();
}

}  // namespace

SettingPanel* SettingPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<SettingPanel>("SettingPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {900, 940});

    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {600, 80});
    p->titleText->owner->localPosition = {0, 379, 0};  // in the frame's header band

    ui::MakeCloseButton(scene, p, {410, 418});

    auto row = [&](const char* name, float y, eng::Label*& text) {
        text = ui::MakeLabel(scene, p, name, "", 40, ui::kInk, eng::TextStyle::Plain, {300, 70});
        text->alignment = eng::TextAlign::Left;
        text->owner->localPosition = {-240, y, 0};
    };
    // Rows from the top: music, effects, auto merge, fast play, the rebirth count, the language. The
    // four rows of controls stand a fingertip apart on a phone (44 CSS px where the window is 390 tall).
    constexpr float kRowStep = 124;
    constexpr float kBgmY = 196, kSfxY = kBgmY - kRowStep, kMergeY = kSfxY - kRowStep, kFastY = kMergeY - kRowStep;
    constexpr float kRebirthY = kRebirthRowY, kLanguageY = -338;
    row("BgmText", kBgmY, p->bgmText);
    row("SfxText", kSfxY, p->sfxText);
    row("MergeText", kMergeY, p->mergeText);
    row("FastText", kFastY, p->fastText);

    auto bgm = ui::MakeSlider(scene, p, "BgmSlider", {400, 44});
    bgm.object->localPosition = {180, kBgmY, 0};
    p->bgmSlider = bgm.slider;
    p->bgmParts = bgm;
    p->bgmSlider->onValueChanged.push_back([p](float) { p->BGMVolumeChange(); });
    auto sfx = ui::MakeSlider(scene, p, "SfxSlider", {400, 44});
    sfx.object->localPosition = {180, kSfxY, 0};
    p->sfxSlider = sfx.slider;
    p->sfxParts = sfx;
    p->sfxSlider->onValueChanged.push_back([p](float) { p->SFXVolumeChange(); });

    auto merge = ui::MakeButton(scene, p, "AutomergeOnOffBtn", {160, 80}, kOffColor, offSprite,
                                [p] { p->MergeOnOffBtnClick(); });
    merge.object->localPosition = {180, kMergeY, 0};
    p->automergeOnOffBtn = merge.image;
    p->automergeKnob =
        ui::MakeImage(scene, merge.object, "Knob", {64, 64}, eng::Color::White(), "", eng::Shape::Circle);
    p->automergeKnob->Get<eng::Image>()->raycastTarget = false;
    auto fast = ui::MakeButton(scene, p, "FastOnOffBtn", {160, 80}, kOffColor, offSprite,
                               [p] { p->FastOnOffBtnClick(); });
    fast.object->localPosition = {180, kFastY, 0};
    p->fastOnOffBtn = fast.image;
    p->fastKnob =
        ui::MakeImage(scene, fast.object, "Knob", {64, 64}, eng::Color::White(), "", eng::Shape::Circle);
    p->fastKnob->Get<eng::Image>()->raycastTarget = false;

    p->rebirthCntText =
        ui::MakeLabel(scene, p, "RebirthCntText", "", 38, ui::kInk, eng::TextStyle::Plain, {600, 60});
    p->rebirthCntText->owner->localPosition = {0, kRebirthY, 0};

    // While a chosen language's glyphs are on their way, a line in the row above the button says so,
    // in the language still shown.
    p->languageLoadingText =
        ui::MakeLabel(scene, p, "LanguageLoadingText", "", 28, ui::kInk, eng::TextStyle::Plain, {760, 36});
    p->languageLoadingText->owner->localPosition = {0, kRebirthY, 0};
    p->languageLoadingText->owner->SetActive(false);

    auto lang = ui::MakeButton(
        scene, p, "LanguageSelectButton", {380, 90}, eng::Color::FromBytes(0xff, 0xc8, 0x3d), "ui/button",
        nullptr, " ", 40);
    lang.object->localPosition = {0, kLanguageY, 0};  // centred in its row
    p->LanguageSelectButton = lang.button;
    p->LanguageSelectButtonLabel = lang.label;

    auto debug = ui::MakeButton(scene, p, "DebuggerButton", {90, 90}, eng::Color::FromBytes(0x8a, 0x7d, 0xd8),
                                "", nullptr, "DEV", 26, eng::Shape::Circle);
    debug.object->localPosition = {-410, 418, 0};
    debug.button->AddListener([p] {
        PlayButton();
        if (p->OpenDebugger) p->OpenDebugger();
    });
    p->DebuggerButton = debug.object;

    // The language list opens over the settings as its own panel.
    p->LanguagePanel = LanguageListPanel::Make(scene, parent ? parent : scene.CanvasRoot(),
                                                [p](int language) { p->OnClickLanguageButton(language); });

    p->SetActive(false);
    p->Arm();
    return p;
}

void SettingPanel::ShowSwitch(eng::Image* sw, bool on) {
    ui::SetPicture(GetScene(), *sw, on ? onSprite : offSprite, on ? kOnColor : kOffColor,
                   eng::Shape::RoundedRect);
    // Without the switch pictures (which draw their own knob) a white knob tells on (right) from off.
    eng::Object* knob = sw == automergeOnOffBtn ? automergeKnob : fastKnob;
    if (knob) {
        knob->SetActive(sw->shape != eng::Shape::Picture);
        knob->localPosition.x = on ? 40.0f : -40.0f;
    }
}

void SettingPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    auto* gm = GameManager::Instance;
    if (!gm) return;
    // A switch shows on while its boost runs and its setting is on; the fast switch turns off by
    // itself when the fast boost runs out while the panel is open.
    const auto& info = gm->myInfo;
    ShowSwitch(automergeOnOffBtn, gm->board().autoMerge && info.autoMerge == 1);
    ShowSwitch(fastOnOffBtn, gm->boosts().fastBoost && info.fastGameSettingsValue == 1);
    timeOffSubscription_ = BoostBtn::OnBoostTimeOff.Subscribe([this] { SetBoostButtonFalse(); });
    rebirthCntText->owner->SetActive(gm->myInfo.rebirthCnt > 0);
    LanguageSelectButton->AddListener([this] { OnClickLanguageSelectButton(); });
    // A chosen language that lands while the panel is open: its texts with its fonts, in the same frame.
    textFontSubscription_ = TextManager::UpdateTextFont.Subscribe([this] { SetText(); });
    ui::ShowSliderValue(bgmParts, gm->myInfo.bgmVolume);
    ui::ShowSliderValue(sfxParts, gm->myInfo.sfxVolume);
    SetText();
    // The developer button only where the developer tools exist.
    DebuggerButton->SetActive(DebuggerObject && DebuggerObject->IsActiveInHierarchy());
}

void SettingPanel::OnDisable() {
    Panel::OnDisable();
    if (!IsArmed()) return;
    BoostBtn::OnBoostTimeOff.Unsubscribe(timeOffSubscription_);
    timeOffSubscription_ = 0;
    LanguageSelectButton->RemoveAllListeners();
    TextManager::UpdateTextFont.Unsubscribe(textFontSubscription_);
    textFontSubscription_ = 0;
    if (LanguagePanel->activeSelf()) LanguagePanel->SetActive(false);
    if (auto* gm = GameManager::Instance) {
        gm->board().AutoMergeAll();  // a pending merge, when auto merge was turned back on
        gm->SaveMyInfo();
    }
}

void SettingPanel::SetText() {
    auto* gm = GameManager::Instance;
    if (gm && gm->myInfo.rebirthCnt > 0)
        rebirthCntText->SetText(Other(25) + " : " + std::to_string(gm->myInfo.rebirthCnt));
    titleText->SetText(Other(29));
    bgmText->SetText(Other(27));
    sfxText->SetText(Other(28));
    mergeText->SetText(Other(5));
    fastText->SetText(Other(39));
    // The loading line shares the row of the rebirth count when that shows too.
    const bool loading = TextManager::Instance && TextManager::Instance->LanguagePending();
    const bool rebirths = gm && gm->myInfo.rebirthCnt > 0;
    languageLoadingText->owner->SetActive(loading);
    if (loading) languageLoadingText->SetText(Other(TextManager::kLanguageLoadingRow));
    const bool shared = loading && rebirths;
    languageLoadingText->owner->localPosition.y = shared ? kRebirthRowY - 20 : kRebirthRowY;
    rebirthCntText->owner->localPosition.y = shared ? kRebirthRowY + 18 : kRebirthRowY;
    rebirthCntText->SetFontSize(shared ? 32 : 38);
    shownLanguage_ = TextManager::currentLanguage;
    shownChoice_ = TextManager::Instance ? TextManager::Instance->ChosenLanguage() : shownLanguage_;
    UpdateLanguageButtonLabel();
}

void SettingPanel::Update() {
    Panel::Update();
    if (!IsArmed()) return;
    // A choice whose glyphs could not come (or that was made again) while the panel is open.
    auto* tm = TextManager::Instance;
    if (tm && (tm->ChosenLanguage() != shownChoice_ || TextManager::currentLanguage != shownLanguage_)) SetText();
}

void SettingPanel::MergeOnOffBtnClick() {
    PlayButton();
    auto* gm = GameManager::Instance;
    if (!gm || gm->myInfo.boostTimes.size() < 4 || gm->myInfo.boostTimes[3] <= 0) return;
    auto& v = gm->myInfo.autoMerge;
    v = v == 1 ? 0 : 1;
    ShowSwitch(automergeOnOffBtn, v == 1);
}

void SettingPanel::FastOnOffBtnClick() {
    PlayButton();
    auto* gm = GameManager::Instance;
    if (!gm || gm->myInfo.boostTimes.size() < 4 || gm->myInfo.boostTimes[2] <= 0) return;
    auto& v = gm->myInfo.fastGameSettingsValue;
    v = v == 1 ? 0 : 1;
    ShowSwitch(fastOnOffBtn, v == 1);
}

void SettingPanel::SetBoostButtonFalse() {
    ShowSwitch(fastOnOffBtn, false);
}

void SettingPanel::BGMVolumeChange() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    gm->myInfo.bgmVolume = bgmSlider->GetValue();
    if (auto* am = AudioManager::Instance) {
        am->SetVolumeBGM(gm->myInfo.bgmVolume);
        am->masterVolumeSFX = gm->myInfo.sfxVolume;
    }
}

void SettingPanel::SFXVolumeChange() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    gm->myInfo.sfxVolume = sfxSlider->GetValue();
    if (auto* am = AudioManager::Instance) {
        am->SetVolumeBGM(gm->myInfo.bgmVolume);
        am->masterVolumeSFX = gm->myInfo.sfxVolume;
    }
}

void SettingPanel::OnClickLanguageSelectButton() {
    PlayButton();
    // The list's opening lights the chosen language's entry.
    LanguagePanel->SetActive(true);
}

void SettingPanel::CloseLanguagePanel() {
    LanguagePanel->Close();
}

void SettingPanel::OnClickLanguageButton(int language) {
    PlayButton();
    if (auto* tm = TextManager::Instance) tm->LoadText(language);
    SetText();
    CloseLanguagePanel();
}

void SettingPanel::UpdateLanguageButtonLabel() {
    const int chosen = TextManager::Instance ? TextManager::Instance->ChosenLanguage() : TextManager::currentLanguage;
    LanguageSelectButtonLabel->SetText(TextManager::LanguageLabel(chosen));
}
