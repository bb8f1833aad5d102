// The quit confirmation panel.
#include "game/ui/GameClosePanel.h"

#include <utility>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

// Builds a hidden yes/no confirmation and hands the yes click to the caller's `quit` callback.
// Make creates the frame, title and both buttons with blank texts, stores their pointers, then
// hides and arms the panel last. Each later enable fills the texts from TextManager, so a language
// changed in between shows at the next opening.
GameClosePanel* GameClosePanel::Make(eng::Scene& scene, eng::Object* parent, std::function<void()> quit) {
    auto* panel = scene.Create<GameClosePanel>("GameClosePanel", parent ? parent : scene.CanvasRoot());
    panel->quit = std::move(quit);
    ui::PanelFrame(scene, panel, {760, 460}, false, 0.12f);
    panel->titleText =
        ui::MakeLabel(scene, panel, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {660, 150});
    panel->titleText->wrap = true;
    panel->titleText->owner->localPosition = {0, 20, 0};  // below the frame's header band
    auto yes = ui::MakeButton(
        scene, panel, "YesBtn", {280, 110}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a), "ui/button_green",
        [panel] { panel->GameClose(); }, " ", 46);
    yes.object->localPosition = {-170, -135, 0};
    auto no = ui::MakeButton(scene, panel, "NoBtn", {280, 110}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a),
                             "ui/button_red", nullptr, " ", 46);
    no.object->localPosition = {170, -135, 0};
    panel->yesBtn = yes.button;
    panel->yesText = yes.label;
    panel->noBtn = no.button;
    panel->noText = no.label;
    // "No" closes like any close button.
    panel->SetCloseButton(no.button);
    panel->SetActive(false);
    panel->Arm();
    return panel;
}

// Until Make arms the panel the label pointers may still be null, so an enable during building
// stops at the check. Without a TextManager the texts stay as they were.
void GameClosePanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetOther(16));
        yesText->SetText(tm->GetOther(17));
        noText->SetText(tm->GetOther(18));
    }
}

// With an empty `quit` only the click sound plays.
void GameClosePanel::GameClose() {
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    if (quit) quit();
}
