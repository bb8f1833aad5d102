// The warning pop-up.
#include "game/shop/WarningPanel.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/shop/ShopKit.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/UiKit.h"

namespace {
// "other" rows of the crowd hint: its message and its button.
constexpr int kCrowdHintRow = 43;
constexpr int kCollectionBtnRow = 44;
}  // namespace

WarningPanel* WarningPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<WarningPanel>("WarningPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {760, 440}, false);
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 36, ui::kInk, eng::TextStyle::Plain, {660, 220});
    p->descText->wrap = true;
    p->descText->owner->localPosition = {0, 60, 0};
    auto btn = ui::MakeButton(scene, p, "BuyBtn", {340, 100}, shopkit::kGold, "ui/button",
                              [p] { p->BuyBtnClick(); }, " ", 29);  // "Obtenir des étoiles" fits
    btn.object->localPosition = {0, -130, 0};
    p->btnText = btn.label;
    ui::MakeCloseButton(scene, p, {350, 190});
    p->SetActive(false);
    p->Arm();
    if (!Instance) Instance = p;
    return p;
}

void WarningPanel::OnDestroy() {
    // Only the registered panel clears the pointer, so destroying another one leaves Instance
    // intact.
    if (Instance == this) Instance = nullptr;
}

void WarningPanel::SetInfo(int warning) {
    id = warning;
    // The crowd hint says more than the other warnings: a smaller type keeps it inside the frame.
    descText->SetFontSize(warning == kCrowdHint ? 31 : 36);
    descText->owner->localPosition = {0, warning == kCrowdHint ? 25.0f : 60.0f, 0};
    switch (warning) {
        case 0:
            descText->SetText(shopkit::Text(TextType::shop, 30));
            btnText->SetText(shopkit::Text(TextType::shop, 31));
            xBtn->owner->SetActive(true);
            break;
        case 1:
            // Nothing sells diamonds: the warning says where they come from, and its button only closes.
            descText->SetText(shopkit::Text(TextType::shop, 33) + "\n" + shopkit::Text(TextType::shop, 34));
            btnText->SetText(shopkit::Text(TextType::shop, 0));
            xBtn->owner->SetActive(true);
            break;
        case 2:
            descText->SetText(shopkit::Text(TextType::other, 15));
            btnText->SetText(shopkit::Text(TextType::shop, 0));
            xBtn->owner->SetActive(false);
            break;
        case kCrowdHint:
            descText->SetText(shopkit::Text(TextType::other, kCrowdHintRow));
            btnText->SetText(shopkit::Text(TextType::other, kCollectionBtnRow));
            xBtn->owner->SetActive(true);
            break;
        default:
            break;
    }
    if (activeSelf()) {
        // Shown again with new content: come to the front once more.
        SetActive(false);
    }
    SetActive(true);
}

void WarningPanel::BuyBtnClick() {
    if (isClick) return;
    shopkit::PlayButton();
    if (id == 0) {
        if (auto* shop = ShopPanel::Instance) {
            shop->SetActive(true);
            shop->ShopOpen(2);
        }
    } else if (id == kCrowdHint) {
        if (collection && collection->catPanel) collection->catPanel->SetActive(true);
    }
    SetActive(false);
}
