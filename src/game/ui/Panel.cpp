// The panel base behaviour and the dimming masks.
#include "game/ui/Panel.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/PanelStack.h"

void Panel::Awake() {
    openEase = eng::Ease::OutBack;
    closeEase = eng::Ease::InSine;
}

void Panel::SetCloseButton(eng::Button* button) {
    xBtn = button;
    if (xBtn) xBtn->AddListener([this] { Close(); });
}

void Panel::OnEnable() {
    if (!armed_) return;
    auto& tweens = GetScene().tweens();
    tweens.KillTweens(this);
    isClick = false;
    // A panel that opens comes in front of everything shown so far (its mask goes just behind it).
    SetAsLastSibling();
    localScale = {0.1f, 0.1f, 1};
    tweens.Scale(this, 1.0f, 0.3f).Ease(openEase).Link(this);
    SetMaskPanel();
    if (auto* gm = GameManager::Instance) gm->panelStack().panels.push_back(this);
}

void Panel::SetMaskPanel() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    maskPanel = gm->panelStack().GetMaskPanel();
    if (!maskPanel) return;
    maskPanel->SetActive(true);
    maskPanel->openPanel = this;
    if (maskPanel->GetParent() != GetParent()) maskPanel->SetParent(GetParent(), false);
    // Directly behind the panel: just before it among its siblings.
    int mine = GetSiblingIndex();
    int maskIndex = maskPanel->GetSiblingIndex();
    maskPanel->SetSiblingIndex(maskIndex < mine ? mine - 1 : mine);
    maskPanel->localScale = {1, 1, 1};
}

void Panel::Update() {
    if (armed_) GameManager::isStop = true;
}

void Panel::Close() {
    if (isClick || !IsActiveInHierarchy()) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    isClick = true;
    auto& tweens = GetScene().tweens();
    tweens.KillTweens(this);
    auto seq = tweens.Sequence();
    seq.Append(tweens.Scale(this, 1.1f, 0.1f))
        .Append(tweens.Scale(this, 0.2f, 0.3f).Ease(closeEase))
        .AppendCallback([this] {
            isClick = false;
            SetActive(false);
        })
        .Link(this);
}

void Panel::OnDisable() {
    if (!armed_) return;
    GetScene().tweens().KillTweens(this);
    isClick = false;
    localScale = {1, 1, 1};
    // Another open panel or screen sets the pause again in its next frame.
    GameManager::isStop = false;
    if (maskPanel) {
        if (maskPanel->openPanel == this) maskPanel->openPanel = nullptr;
        maskPanel->SetActive(false);
        maskPanel = nullptr;
    }
    // Leave the stack by this panel's own entry, so a panel closed out of order never takes another
    // open panel's place on it.
    if (auto* gm = GameManager::Instance) {
        auto& stack = gm->panelStack().panels;
        auto it = std::find(stack.rbegin(), stack.rend(), this);
        if (it != stack.rend()) stack.erase(std::next(it).base());
    }
}

MaskPanel* MaskPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* mask = scene.Create<MaskPanel>("MaskPanel", parent ? parent : scene.CanvasRoot());
    auto* img = mask->Add<eng::Image>();
    // Larger than any canvas, so it dims the whole screen at every aspect.
    img->size = {8000, 8000};
    img->color = {0.05f, 0.03f, 0.08f, 0.6f};
    img->shape = eng::Shape::Rect;
    img->picture = "ui/white";
    auto* btn = mask->Add<eng::Button>();
    btn->pressedTint = eng::Color::White();
    btn->AddListener([mask] { mask->OpenPanelClose(); });
    mask->SetActive(false);
    return mask;
}

void MaskPanel::OpenPanelClose() {
    if (openPanel && !openPanel->onlyBtnClose) openPanel->Close();
}
