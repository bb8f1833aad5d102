// The five-advert bonus widget.
#include "game/ads/ADRewardPanel.h"

#include <algorithm>
#include <string>

#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/RewardView.h"
#include "game/ui/Rewards.h"
#include "game/ui/UiKit.h"

// Builds and runs the gauge that turns banked adverts into diamonds. The shared state is
// myInfo.adCnt in the game manager: ADGiftPanel raises it and calls SetADfillImage, Update polls
// it to cover or uncover the claim button, and GetReward takes five off, redraws, starts the
// diamond flight and saves. Make sets getText after the other labels and the fill, and
// btnMaskImage last of all, so OnEnable and Update can test these two for null and do nothing
// while the widget is still being built.
ADRewardPanel* ADRewardPanel::Make(eng::Scene& scene, eng::Object* parent, eng::Vec2 position) {
    auto* w = scene.Create<ADRewardPanel>("ADRewardPanel", parent);
    w->localPosition = {position.x, position.y, 0};
    auto* back = w->Add<eng::Image>();
    back->size = {700, 140};
    back->shape = eng::Shape::RoundedRect;
    back->cornerRadius = 0.25f;
    back->color = eng::Color::FromBytes(0xf1, 0xe3, 0xcc);
    back->raycastTarget = false;
    w->titleText = ui::MakeLabel(scene, w, "TitleText", "", 28, ui::kInk, eng::TextStyle::Plain, {380, 44});
    w->titleText->alignment = eng::TextAlign::Left;
    w->titleText->owner->localPosition = {-140, 36, 0};  // from the left edge, clear of the diamond
    w->cntText = ui::MakeLabel(scene, w, "CntText", "0/5", 34, ui::kInk, eng::TextStyle::Plain, {140, 44});
    w->cntText->owner->localPosition = {-265, -26, 0};
    auto* gauge = ui::MakeImage(scene, w, "Gauge", {250, 30}, eng::Color::FromBytes(0xd8, 0xcc, 0xbd), "ui/gauge_back");
    gauge->localPosition = {-50, -26, 0};
    gauge->Get<eng::Image>()->raycastTarget = false;
    auto* fill = ui::MakeImage(scene, gauge, "Fill", {250, 30}, eng::Color::FromBytes(0x5c, 0xc8, 0xf5), "ui/gauge_fill");
    w->fillImage = fill->Get<eng::Image>();
    w->fillImage->fillMethod = eng::FillMethod::Horizontal;
    w->fillImage->fillAmount = 0;
    w->fillImage->raycastTarget = false;
    auto* dia = ui::MakeImage(scene, w, "DiaIcon", {52, 52}, eng::Color::FromBytes(0x5c, 0xc8, 0xf5), "icon/dia",
                              eng::Shape::Circle);
    dia->localPosition = {120, 28, 0};
    dia->Get<eng::Image>()->raycastTarget = false;
    auto* diaText = ui::MakeLabel(scene, w, "DiaText", std::to_string(kDiamonds), 34, ui::kInk, eng::TextStyle::Plain,
                                  {80, 44});
    diaText->owner->localPosition = {120, -26, 0};
    auto claim = ui::MakeButton(scene, w, "GetBtn", {170, 90}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                                "ui/button_green", [w] { w->GetReward(); }, " ", 28);
    claim.object->localPosition = {245, 0, 0};
    w->getText = claim.label;
    // The cover takes the touches meant for the claim while fewer than five adverts are banked.
    auto* mask = ui::MakeImage(scene, claim.object, "BtnMaskImage", {170, 90}, {0.35f, 0.32f, 0.36f, 0.6f}, "",
                               eng::Shape::RoundedRect);
    w->btnMaskImage = mask->Get<eng::Image>();
    return w;
}

void ADRewardPanel::OnEnable() {
    if (!getText) return;  // still being built
    SetADfillImage();
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetOther(8));
        getText->SetText(tm->GetOther(9));
    }
}

// Reads adCnt afresh, so callers must change the count first. Without a game manager the old text
// and fill stay.
void ADRewardPanel::SetADfillImage() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    const int cnt = gm->myInfo.adCnt;
    // The text is not capped while the fill is: 3 adverts give "3/5" and 0.6, but 7 give "7/5" and
    // a fill held at 1.
    cntText->SetText(std::to_string(cnt) + "/" + std::to_string(kAdverts));
    auto& tweens = GetScene().tweens();
    // The earlier tween is killed first, so that two changes within half a second do not leave two
    // tweens pulling the fill to different values.
    tweens.KillTweens(fillImage->owner);
    tweens.Fill(fillImage, std::clamp(cnt * 0.2f, 0.0f, 1.0f), 0.5f).Link(fillImage->owner);
}

void ADRewardPanel::Update() {
    if (!btnMaskImage) return;
    // Polled rather than notified, so the cover also follows changes made elsewhere, such as a
    // gift advert being counted.
    if (auto* gm = GameManager::Instance) btnMaskImage->owner->SetActive(gm->myInfo.adCnt < kAdverts);
}

void ADRewardPanel::GetReward() {
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    auto* gm = GameManager::Instance;
    // The count is tested again here because the cover is only refreshed by Update and may lag
    // behind adCnt.
    if (!gm || gm->myInfo.adCnt < kAdverts) return;
    // One flight at a time: the pieces of a flight under way are not taken over.
    if (gm->rewards().rewardView && !gm->rewards().rewardView->flyObjs.empty() &&
        gm->rewards().rewardView->flyObjs[0]->owner->activeSelf())
        return;
    // Five are subtracted instead of resetting to zero, so extra adverts carry over: 7 leaves 2,
    // shown as "2/5" with a fill of 0.4. Taking them before the flight starts also makes a
    // repeated click with fewer than five left return early.
    gm->myInfo.adCnt -= kAdverts;
    SetADfillImage();
    // Currency code 2 is diamonds, the same code the gift panel uses.
    gm->rewards().FlyProc(kDiamonds, 2, btnMaskImage->owner);
    gm->SaveMyInfo();
}
