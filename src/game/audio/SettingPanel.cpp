// The settings panel.
#include "game/audio/SettingPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

namespace {

// Ties the sliders, switches and language list of the settings panel to the player's record in
// GameManager::myInfo. Make builds and wires the controls, OnEnable loads the record into them,
// the handlers write changes straight back into myInfo, and OnDisable saves it. A change therefore
// reaches the save only when the panel is hidden, unless other code saves sooner. SetText fills
// the labels on opening and again after a language is picked.
const eng::Color kOnColor = eng::Color::FromBytes(0x7c, 0xc8, 0x4a);
const eng::Color kOffColor = eng::Color::FromBytes(0xb9, 0xb0, 0xa6);
const eng::Color kActiveEntry = eng::Color::FromBytes(0xff, 0xc8, 0x3d);
const eng::Color kInactiveEntry = eng::Color::FromBytes(0xee, 0xe4, 0xd6);

void PlayButton() {
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
}

// Without a TextManager each row reads as empty text, so SetText can still run.
std::string Other(int row) {
    return TextManager::Instance ? TextManager::Instance->GetOther(row) : std::string();
}

}  // namespace

// A null parent puts the panel on the canvas root. Hiding and arming stay at the end, because
// OnEnable and OnDisable do their own work only on an armed panel and OnEnable uses nearly every
// control built here.
SettingPanel* SettingPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<SettingPanel>("SettingPanel", parent ? parent : scene.CanvasRoot());
    auto* frame = p->Add<eng::Image>();
    frame->size = {900, 720};
    ui::SetPicture(scene, *frame, "ui/panel", ui::kPanelColor, eng::Shape::RoundedRect);
    frame->cornerRadius = 0.1f;

    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {600, 80});
    p->titleText->owner->localPosition = {0, 290, 0};  // in the frame's header band

    auto close = ui::MakeButton(scene, p, "XBtn", {90, 90}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a),
                                "ui/close", nullptr, ui::HasArt(scene) ? "" : "X", 44, eng::Shape::Circle);
    close.object->localPosition = {410, 320, 0};
    p->SetCloseButton(close.button);

    // The label pointer is taken by reference, so a call both builds the row's label and stores it
    // in the panel's field. The y values 140, 50, -40 and -130 are repeated by the slider or
    // switch of the same row and must move together with it.
    auto row = [&](const char* name, float y, eng::Label*& text) {
        text = ui::MakeLabel(scene, p, name, "", 40, ui::kInk, eng::TextStyle::Plain, {300, 70});
        text->alignment = eng::TextAlign::Left;
        text->owner->localPosition = {-240, y, 0};
    };
    row("BgmText", 140, p->bgmText);
    row("SfxText", 50, p->sfxText);
    row("MergeText", -40, p->mergeText);
    row("FastText", -130, p->fastText);

    auto bgm = ui::MakeSlider(scene, p, "BgmSlider", {400, 44});
    bgm.object->localPosition = {180, 140, 0};
    p->bgmSlider = bgm.slider;
    // The whole slider bundle is kept beside the slider itself, because OnEnable passes it to
    // ShowSliderValue to show the saved volume.
    p->bgmParts = bgm;
    p->bgmSlider->onValueChanged.push_back([p](float) { p->BGMVolumeChange(); });
    auto sfx = ui::MakeSlider(scene, p, "SfxSlider", {400, 44});
    sfx.object->localPosition = {180, 50, 0};
    p->sfxSlider = sfx.slider;
    p->sfxParts = sfx;
    p->sfxSlider->onValueChanged.push_back([p](float) { p->SFXVolumeChange(); });

    // The off look is only a starting state; OnEnable sets the real one through ShowSwitch.
    auto merge = ui::MakeButton(scene, p, "AutomergeOnOffBtn", {160, 80}, kOffColor, offSprite,
                                [p] { p->MergeOnOffBtnClick(); });
    merge.object->localPosition = {180, -40, 0};
    p->automergeOnOffBtn = merge.image;
    p->automergeKnob =
        ui::MakeImage(scene, merge.object, "Knob", {64, 64}, eng::Color::White(), "", eng::Shape::Circle);
    // The knob lies over the switch, so it must give up raycasts or it would catch taps meant for
    // the button.
    p->automergeKnob->Get<eng::Image>()->raycastTarget = false;
    auto fast = ui::MakeButton(scene, p, "FastOnOffBtn", {160, 80}, kOffColor, offSprite,
                               [p] { p->FastOnOffBtnClick(); });
    fast.object->localPosition = {180, -130, 0};
    p->fastOnOffBtn = fast.image;
    p->fastKnob =
        ui::MakeImage(scene, fast.object, "Knob", {64, 64}, eng::Color::White(), "", eng::Shape::Circle);
    p->fastKnob->Get<eng::Image>()->raycastTarget = false;

    auto lang = ui::MakeButton(
        scene, p, "LanguageSelectButton", {360, 90}, eng::Color::FromBytes(0xff, 0xc8, 0x3d), "ui/button",
        [p] { p->OnClickLanguageSelectButton(); }, " ", 40);
    lang.object->localPosition = {-180, -245, 0};
    p->LanguageSelectButtonLabel = lang.label;

    p->rebirthCntText =
        ui::MakeLabel(scene, p, "RebirthCntText", "", 36, ui::kInk, eng::TextStyle::Plain, {360, 60});
    p->rebirthCntText->owner->localPosition = {200, -245, 0};

    // The language list covers the panel while open.
    p->LanguagePanel = ui::MakeImage(scene, p, "LanguagePanel", {860, 680}, ui::kPanelColor, "ui/panel");
    auto listClose = ui::MakeButton(
        scene, p->LanguagePanel, "LanguagePanelCloseButton", {90, 90},
        eng::Color::FromBytes(0xf0, 0x6a, 0x5a), "ui/close", [p] { p->CloseLanguagePanel(); },
        ui::HasArt(scene) ? "" : "X", 44, eng::Shape::Circle);
    listClose.object->localPosition = {410, 320, 0};  // over the panel's own close button
    for (int language = 0; language <= 9; ++language) {
        int col = language % 2, line = language / 2;
        // The handler captures language by value; a reference would outlive the loop variable.
        auto entry = ui::MakeButton(
            scene, p->LanguagePanel, std::string("Language") + std::to_string(language), {360, 90},
            kInactiveEntry, "ui/tab", [p, language] { p->OnClickLanguageButton(language); },
            TextManager::LanguageLabel(language), 38);
        entry.object->localPosition = {col == 0 ? -200.0f : 200.0f, 135.0f - line * 96.0f, 0};
        entry.label->color = ui::kInk;
        entry.label->SetStyle(eng::TextStyle::Plain);
        p->LanguageButtons.push_back({language, entry.image, entry.label});
    }
    p->LanguagePanel->SetActive(false);

    p->SetActive(false);
    p->Arm();
    return p;
}

// Paints one switch and places its knob. The shape is read after SetPicture, since that call
// settles whether a picture or the plain shape is drawn. An image other than automergeOnOffBtn is
// taken to be the fast switch.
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
    // A switch shows on while its boost runs and its setting is on. The fast boost runs while it has
    // time (its run-time flag and BoostBtn.OnBoostTimeOff join here with the boost buttons).
    const auto& info = gm->myInfo;
    // The size is tested before the index, so a record with fewer than three boost times counts as
    // a fast boost that is not running.
    bool fastRuns = info.boostTimes.size() > 2 && info.boostTimes[2] > 0;
    ShowSwitch(automergeOnOffBtn, gm->autoMerge && info.autoMerge == 1);
    ShowSwitch(fastOnOffBtn, fastRuns && info.fastGameSettingsValue == 1);
    // The rebirth count stays hidden at zero, where SetText leaves its text alone too.
    rebirthCntText->owner->SetActive(gm->myInfo.rebirthCnt > 0);
    ui::ShowSliderValue(bgmParts, gm->myInfo.bgmVolume);
    ui::ShowSliderValue(sfxParts, gm->myInfo.sfxVolume);
    // A language list left open when the panel was hidden must not greet the player on the next
    // opening.
    LanguagePanel->SetActive(false);
    SetText();
}

void SettingPanel::OnDisable() {
    Panel::OnDisable();
    if (!IsArmed()) return;
    if (auto* gm = GameManager::Instance) {
        // Merging comes before the save, so whatever it changes in the record is saved along with
        // the settings.
        gm->AutoMergeAll();  // a pending merge, when auto merge was turned back on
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
    UpdateLanguageButtonLabel();
}

// Flips the auto merge setting in the record, but only while the boost time at index 3 is above
// zero; otherwise the click just makes its sound. A value of 1 becomes 0, and anything else
// becomes 1. The manager's own autoMerge flag is not touched here.
void SettingPanel::MergeOnOffBtnClick() {
    PlayButton();
    auto* gm = GameManager::Instance;
    if (!gm || gm->myInfo.boostTimes.size() < 4 || gm->myInfo.boostTimes[3] <= 0) return;
    auto& v = gm->myInfo.autoMerge;
    v = v == 1 ? 0 : 1;
    ShowSwitch(automergeOnOffBtn, v == 1);
}

// Works like the merge switch, with the boost time at index 2 and fastGameSettingsValue. It
// changes the record and the picture, not the game speed itself.
void SettingPanel::FastOnOffBtnClick() {
    PlayButton();
    auto* gm = GameManager::Instance;
    if (!gm || gm->myInfo.boostTimes.size() < 4 || gm->myInfo.boostTimes[2] <= 0) return;
    auto& v = gm->myInfo.fastGameSettingsValue;
    v = v == 1 ? 0 : 1;
    ShowSwitch(fastOnOffBtn, v == 1);
}

// Changes only what is shown. The stored setting survives, so if it is 1, the switch shows on
// again when the panel is opened with fast boost time left.
void SettingPanel::SetBoostButtonFalse() {
    ShowSwitch(fastOnOffBtn, false);
}

// Stores the slider's value and then passes both volumes from the record to the audio manager, as
// SFXVolumeChange does, so moving either slider brings both into line. Without an audio manager
// the value is still kept in the record.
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
    LanguagePanel->SetActive(true);
    // The highlight is worked out on each opening, because picking a language closes the list
    // without repainting its entries.
    for (auto& b : LanguageButtons) {
        bool active = b.TargetLanguage == TextManager::currentLanguage;
        ui::SetPicture(GetScene(), *b.image, active ? "ui/tab_active" : "ui/tab",
                       active ? kActiveEntry : kInactiveEntry, eng::Shape::RoundedRect);
    }
}

void SettingPanel::CloseLanguagePanel() {
    LanguagePanel->SetActive(false);
}

// The language is loaded before SetText, which reads its rows from the TextManager; the other way
// round the labels would keep the old language. Only this panel's texts are refreshed here.
void SettingPanel::OnClickLanguageButton(int language) {
    PlayButton();
    if (auto* tm = TextManager::Instance) tm->LoadText(language);
    SetText();
    CloseLanguagePanel();
}

// Uses only static members of TextManager, so it needs no instance.
void SettingPanel::UpdateLanguageButtonLabel() {
    LanguageSelectButtonLabel->SetText(TextManager::LanguageLabel(TextManager::currentLanguage));
}
