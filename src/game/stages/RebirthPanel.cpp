// The rebirth panel.
#include "game/stages/RebirthPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/stages/StageFlow.h"
#include "game/ui/UiKit.h"

namespace {

// Without a TextManager the text comes back empty, so callers need no null check of their own.
std::string Other(int row) {
    return TextManager::Instance ? TextManager::Instance->GetOther(row) : std::string();
}

}  // namespace

// A null `parent` puts the panel directly under the canvas root. The labels start blank because
// OnEnable fills them each time the panel is shown.
RebirthPanel* RebirthPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<RebirthPanel>("RebirthPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {980, 720});
    p->onlyBtnClose = true;  // a tap beside it does not close it

    auto* icon = ui::MakeImage(scene, p, "RebirthImage", {150, 150}, eng::Color::FromBytes(0xff, 0xb0, 0x20),
                               "ui/rebirth", eng::Shape::Circle);
    icon->localPosition = {0, 190, 0};
    icon->Get<eng::Image>()->raycastTarget = false;
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 60, ui::kInk, eng::TextStyle::Plain, {700, 80});
    p->titleText->owner->localPosition = {0, 300, 0};
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 31, ui::kInk, eng::TextStyle::Plain, {820, 230});
    p->descText->wrap = true;
    p->descText->owner->localPosition = {0, 10, 0};
    p->rebirthCntText = ui::MakeLabel(scene, p, "RebirthCntText", "", 38, eng::Color::FromBytes(0x8a, 0x5a, 0x20),
                                      eng::TextStyle::Plain, {600, 60});
    p->rebirthCntText->owner->localPosition = {0, -150, 0};
    auto ok = ui::MakeButton(scene, p, "OkBtn", {400, 110}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                             "ui/button_green", [p] { p->OkBtnClick(); }, " ", 34);
    ok.object->localPosition = {0, -265, 0};
    p->okText = ok.label;
    // Hidden first and armed last: OnEnable returns early on an unarmed panel, so nothing done
    // while building it can hand out boxes or mark a rebirth in the record.
    p->SetActive(false);
    p->Arm();
    return p;
}

void RebirthPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    auto* gm = GameManager::Instance;
    if (!gm) return;
    // Four legend boxes, unless some are still waiting (those are not added to).
    if (gm->myInfo.legendBoxCnt == 0) gm->myInfo.legendBoxCnt = 4;
    auto& tweens = GetScene().tweens();
    // Drops a scale tween left from an earlier opening, which would otherwise compete with this
    // one from 0.2 to full size.
    tweens.KillTweens(this);
    localScale = {0.2f, 0.2f, 1};
    tweens.Scale(this, 1.0f, 0.3f).Ease(openEase).Link(this);
    // The mark and the box count go into the same save, before the player confirms, so a quit with
    // the panel open leaves the rebirth pending with its boxes.
    gm->myInfo.isRebirth = 1;
    gm->SaveMyInfo();
    // Shows the stored count, which this panel does not raise: with rebirthCnt at 2 the line ends
    // in " : 2".
    rebirthCntText->SetText(Other(24) + " : " + std::to_string(gm->myInfo.rebirthCnt));
    titleText->SetText(Other(21));
    descText->SetText(Other(22));
    okText->SetText(Other(23));
}

// Taps are ignored while isClick is set. Without a GameManager the panel just closes.
void RebirthPanel::OkBtnClick() {
    if (isClick) return;
    auto* gm = GameManager::Instance;
    Close();
    if (gm) gm->stages().ContinueRebirth();
}
