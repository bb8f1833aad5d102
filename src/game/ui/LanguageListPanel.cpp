// The language list panel and its entries.
#include "game/ui/LanguageListPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

namespace {
// Builds a hidden two-column list of languages and passes a clicked entry's number to the caller's
// callback. Make fills LanguageButtons, whose entries hold their number, callback and visuals; a
// click goes through OnClick to OnChoose. Nothing here changes the language itself: the lit entry
// follows TextManager's state, which UpdateButton reads again at each enable of the armed panel.
const eng::Color kActiveEntry = eng::Color::FromBytes(0xff, 0xc8, 0x3d);
const eng::Color kInactiveEntry = eng::Color::FromBytes(0xee, 0xe4, 0xd6);
const eng::Color kActiveText = eng::Color::White();
constexpr int kLanguageCnt = 10;  // English .. Spanish
}  // namespace

// A click alone does not relight the list: UpdateButton must run on both the old and the new entry
// after the choice changes. An entry without its image or label is skipped.
void LanguageButton::UpdateButton() {
    if (!Image || !Label) return;
    // The chosen language, also while its glyphs are still on their way.
    const int chosen = TextManager::Instance ? TextManager::Instance->ChosenLanguage() : TextManager::currentLanguage;
    const bool active = TargetLanguage == chosen;
    ui::SetPicture(Image->owner->GetScene(), *Image, active ? "ui/tab_active" : "ui/tab",
                   active ? kActiveEntry : kInactiveEntry, eng::Shape::RoundedRect);
    Label->color = active ? kActiveText : ui::kInk;
    Label->SetStyle(active ? eng::TextStyle::Outline : eng::TextStyle::Plain);
}

void LanguageButton::OnClick() {
    if (OnChoose) OnChoose(TargetLanguage);
}

LanguageListPanel* LanguageListPanel::Make(eng::Scene& scene, eng::Object* parent,
                                           std::function<void(int)> onChoose) {
    auto* p = scene.Create<LanguageListPanel>("LanguagePanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {900, 940});

    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {600, 80});
    p->titleText->owner->localPosition = {0, 379, 0};  // in the frame's header band

    auto close = ui::MakeButton(scene, p, "LanguagePanelCloseButton", {90, 90},
                                eng::Color::FromBytes(0xf0, 0x6a, 0x5a), "ui/close", nullptr,
                                ui::HasArt(scene) ? "" : "X", 44, eng::Shape::Circle);
    close.object->localPosition = {410, 418, 0};
    p->LanguagePanelCloseButton = close.button;
    p->SetCloseButton(close.button);

    // Two columns of five, in the order of the Language values, the lines a fingertip apart on a phone
    // (44 CSS px where the window is 390 tall).
    constexpr float kLineStep = 124;
    // Sized before the loop so that `entry` stays valid while its fields are filled. The click
    // handler finds its entry by index through `p`, at the time of the click.
    p->LanguageButtons.resize(kLanguageCnt);
    for (int language = 0; language < kLanguageCnt; ++language) {
        const int col = language % 2, line = language / 2;
        LanguageButton& entry = p->LanguageButtons[language];
        auto parts = ui::MakeButton(
            scene, p, std::string("Language") + std::to_string(language), {370, 92}, kInactiveEntry, "ui/tab",
            [p, language] { p->LanguageButtons[language].OnClick(); }, TextManager::LanguageLabel(language), 38);
        parts.object->localPosition = {col == 0 ? -200.0f : 200.0f, 172.5f - line * kLineStep, 0};
        // Set once here, since UpdateButton switches only the style; the outline shows on the lit
        // entry alone.
        parts.label->outlineColor = ui::kInk;
        entry.TargetLanguage = language;
        entry.OnChoose = onChoose;
        entry.Button = parts.button;
        entry.Image = parts.image;
        entry.Label = parts.label;
        entry.UpdateButton();
    }

    p->SetActive(false);
    p->Arm();
    return p;
}

void LanguageListPanel::OnEnable() {
    Panel::OnEnable();
    // An enable before Make arms the panel stops here, as titleText may still be null.
    if (!IsArmed()) return;
    if (auto* tm = TextManager::Instance) titleText->SetText(tm->GetOther(40));
    for (auto& b : LanguageButtons) b.UpdateButton();
}
