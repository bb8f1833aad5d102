// The box contents list.
#include "game/shop/BoxRewardInfoPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/shop/ShopKit.h"
#include "game/ui/SceneServices.h"
#include "game/ui/UiKit.h"

namespace {

// The chance that a rolled draw (after the guaranteed first ones) is a cat of each rarity, by box type:
// normal, gold, diamond, legend; "-" where the box has none.
const char* const kCatChances[4][4] = {
    {"25 %", "15 %", "-", "-"},
    {"20 %", "17 %", "3 %", "-"},
    {"20 %", "17 %", "2.8 %", "0.2 %"},
    {"20 %", "17 %", "2.8 %", "0.2 %"},
};

}  // namespace

// Builds the list once, with the title, column heads and box names left blank; OnEnable writes
// those texts at each showing. Only the chances are written here for good, straight from
// kCatChances, so a change to the box contents has to be carried into that table by hand.
BoxRewardInfoPanel* BoxRewardInfoPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<BoxRewardInfoPanel>("BoxRewardInfoPanel", parent);
    ui::PanelFrame(scene, p, {1160, 800});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {700, 80});
    p->titleText->owner->localPosition = {0, 320, 0};
    ui::MakeCloseButton(scene, p, {540, 350});
    p->boxText = ui::MakeLabel(scene, p, "BoxText", "", 30, ui::kInk, eng::TextStyle::Plain, {1000, 80});
    p->boxText->wrap = true;
    p->boxText->owner->localPosition = {0, 180, 0};
    // Shared by the heads, which are children of the panel, and the chance cells, which are
    // children of a band. The two line up because each band sits at x 0; moving a band sideways
    // would shift its cells off their heads.
    constexpr float kColX[4] = {-60, 120, 300, 470};
    for (int r = 0; r < 4; ++r) {
        auto* head = ui::MakeLabel(scene, p, "RarityText" + std::to_string(r), "", 24, eng::Color::White(),
                                   eng::TextStyle::Outline, {176, 50});
        head->outlineColor = ui::kInk;
        head->owner->localPosition = {kColX[r], 100, 0};
        p->rarityTexts.push_back(head);
    }
    // Row k is a box type and also picks the picture "box/k" and the table row. The bands land at
    // y 20, -85, -190 and -295; at 96 high they leave a gap of 9.
    for (int k = 0; k < 4; ++k) {
        const float y = 20.0f - k * 105.0f;
        auto* band = ui::MakeImage(scene, p, "Row" + std::to_string(k), {1060, 96},
                                   eng::Color{0.9f, 0.84f, 0.74f, k % 2 ? 0.35f : 0.6f}, "", eng::Shape::RoundedRect);
        band->localPosition = {0, y, 0};
        band->Get<eng::Image>()->raycastTarget = false;
        auto* box = ui::MakeImage(scene, band, "BoxImage", {88, 88}, shopkit::kGold, "box/" + std::to_string(k),
                                  eng::Shape::RoundedRect);
        box->localPosition = {-470, 0, 0};
        box->Get<eng::Image>()->raycastTarget = false;
        auto* name = ui::MakeLabel(scene, band, "BoxName", "", 26, ui::kInk, eng::TextStyle::Plain, {300, 60});
        name->alignment = eng::TextAlign::Left;
        name->owner->localPosition = {-260, 0, 0};
        p->boxTexts.push_back(name);
        for (int r = 0; r < 4; ++r) {
            auto* cell = ui::MakeLabel(scene, band, "Chance" + std::to_string(r), kCatChances[k][r], 36, ui::kInk,
                                       eng::TextStyle::Plain, {170, 60});
            cell->owner->localPosition = {kColX[r], 0, 0};
        }
    }
    // Arm comes last, once the labels and both vectors are filled; before that OnEnable stops at
    // its IsArmed check.
    p->SetActive(false);
    p->Arm();
    return p;
}

void BoxRewardInfoPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    titleText->SetText(shopkit::Text(TextType::shop, 11));
    boxText->SetText(shopkit::Text(TextType::shop, 12));
    // Box k reads "shop" row 13 + k, so the third box (k = 2) takes row 15.
    for (size_t k = 0; k < boxTexts.size(); ++k) boxTexts[k]->SetText(shopkit::Text(TextType::shop, 13 + static_cast<int>(k)));
    const std::vector<eng::Color>& rarityColors = SceneServices::RarityColors();
    for (size_t r = 0; r < rarityTexts.size(); ++r) {
        rarityTexts[r]->SetText(shopkit::Text(TextType::upgrade, 29 + static_cast<int>(r)));
        // A colour list shorter than four leaves the remaining heads in the white they were built
        // with.
        if (r < rarityColors.size()) rarityTexts[r]->color = rarityColors[r];
    }
}
