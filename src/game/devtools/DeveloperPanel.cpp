// The developer tools' panel.
#include "game/devtools/DeveloperPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/boosts/SettingPanel.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/devtools/Scenarios.h"
#include "game/promo/MoreGame.h"
#include "game/stages/StageFlow.h"
#include "game/ui/PanelStack.h"
#include "game/ui/UiKit.h"

namespace devtools {

// Builds the panel hidden and returns it; BuildDeveloperTools wires the opening. The scene creates
// the object under the canvas root.
DeveloperPanel* DeveloperPanel::Make(eng::Scene& scene, GameManager& gm) {
    auto* p = scene.Create<DeveloperPanel>("DeveloperPanel", scene.CanvasRoot());
    auto* frame = p->Add<eng::Image>();
    frame->size = {760, 640};
    ui::SetPicture(scene, *frame, "ui/panel", ui::kPanelColor, eng::Shape::RoundedRect);
    auto* title = ui::MakeLabel(scene, p, "TitleText", "Developer", 48, ui::kInk, eng::TextStyle::Plain, {500, 80});
    title->owner->localPosition = {0, 262, 0};
    ui::MakeCloseButton(scene, p, {340, 290});

    // The button actions run long after this call returns, so they capture the pointers `p` and
    // `g` by value.
    GameManager* g = &gm;
    struct Tool {
        const char* label;
        std::function<void()> run;
    };
    const Tool tools[] = {
        {"Review", [p] {
             // Without a MoreGame instance or its panel, the tap just closes this panel.
             p->Close();
             if (auto* m = MoreGame::Instance; m && m->reviewPanel) m->reviewPanel->SetActive(true);
         }},
        {"More Game", [p] {
             p->Close();
             if (auto* m = MoreGame::Instance; m && m->firstMoreGamePanel) m->firstMoreGamePanel->SetActive(true);
         }},
        {"+10000 Stars", [g] {
             g->myInfo.star += 10000;
             g->SetText();
             g->SaveMyInfo();
         }},
        {"Next Stage", [g] {
             // Lessons are marked done first, then both routines of the old stage are stopped
             // before its enemies are cleared, so neither runs on beside the routine started for
             // the new stage.
             SkipLessons(*g);
             g->StopRoutine(g->stages().stageRoutine);
             g->StopRoutine(g->stages().checkEnemyRoutine);
             g->stages().DeactivateAllEnemies();
             g->fight().aliveEnemies.clear();
             g->myInfo.stage += 1;
             g->SaveMyInfo();
             g->stages().StartStageRoutine();
         }},
    };
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        auto b = ui::MakeButton(scene, p, std::string("Tool") + std::to_string(i), {520, 86},
                                eng::Color::FromBytes(0xff, 0xc8, 0x3d), "ui/button", tools[i].run, tools[i].label, 38);
        // Four tools sit at y 130, 25, -80 and -185. A fifth at -290 would reach down to -333,
        // past the frame's lower edge at -320.
        b.object->localPosition = {0, 130.0f - static_cast<float>(i) * 105.0f, 0};
    }
    p->SetActive(false);
    p->Arm();
    return p;
}

void BuildDeveloperTools(eng::Scene& scene) {
    auto* gm = dynamic_cast<GameManager*>(scene.FindObject("GameManager"));
    // Needs the game manager and its settings panel to exist already; otherwise no tools are made.
    if (!gm || !gm->panelStack().settingPanel) return;
    auto* debugger = scene.Create<eng::Object>("Debugger");
    auto* panel = DeveloperPanel::Make(scene, *gm);
    gm->panelStack().settingPanel->DebuggerObject = debugger;
    gm->panelStack().settingPanel->OpenDebugger = [panel, gm] {
        // The settings panel is looked up again at each tap and closed before this one shows.
        if (gm->panelStack().settingPanel) gm->panelStack().settingPanel->Close();
        panel->SetActive(true);
    };
}

}  // namespace devtools
