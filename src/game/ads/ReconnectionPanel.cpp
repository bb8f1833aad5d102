// The reconnection panel.
#include "game/ads/ReconnectionPanel.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/AdButton.h"
#include "game/ads/AdSystem.h"
#include "game/audio/AudioManager.h"
#include "game/core/NumberFormat.h"
#include "game/core/SafeMath.h"
#include "game/localisation/TextManager.h"
#include "game/ui/Rewards.h"
#include "game/ui/UiKit.h"

namespace {
// Shows one currency bonus and pays it out, either as it stands or doubled after an advert.
// Outside code sets id and cnt, and ShowOffer, run from OnEnable and Update, carries any change of
// them to the picture and the amount. GetBtnClick and AdReward both pay through Rewards::FlyProc,
// and both refuse an id outside 0..2 or a panel whose isClick is set.
const eng::Color kCurrencyColors[3] = {eng::Color::FromBytes(0xff, 0xb0, 0x20), eng::Color::FromBytes(0xff, 0xd2, 0x3f),
                                       eng::Color::FromBytes(0x5c, 0xc8, 0xf5)};
}  // namespace

ReconnectionPanel* ReconnectionPanel::Make(eng::Scene& scene, eng::Object* parent, Rewards& rewards) {
    auto* p = scene.Create<ReconnectionPanel>("ReconnectionPanel", parent ? parent : scene.CanvasRoot());
    p->rewards_ = &rewards;
    ui::PanelFrame(scene, p, {760, 560});
    p->onlyBtnClose = true;  // the offer is taken with a button, never lost to a stray tap
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {620, 80});
    p->titleText->owner->localPosition = {0, 210, 0};
    auto* item = ui::MakeImage(scene, p, "ItemImage", {170, 170}, kCurrencyColors[0], "icon/cash", eng::Shape::Circle);
    item->localPosition = {0, 55, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    p->cntText = ui::MakeLabel(scene, p, "CntText", "", 56, eng::Color::White(), eng::TextStyle::Outline, {500, 80});
    p->cntText->outlineColor = ui::kInk;
    p->cntText->owner->localPosition = {0, -70, 0};

    auto get = ui::MakeButton(scene, p, "GetBtn", {280, 110}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                              "ui/button_green", [p] { p->GetBtnClick(); }, " ", 46);
    get.object->localPosition = {-165, -195, 0};
    p->getBtn = get.button;
    p->okText = get.label;
    // The take button closes the panel as well, so the bonus is taken once.
    p->SetCloseButton(get.button);
    auto ad = ads::MakeAdButton(scene, p, "AdBtn", {280, 110}, [p] { p->AdBtnClick(); }, "x2", 46);
    ad.object->localPosition = {165, -195, 0};
    p->adBtn = ad.button;
    p->adText = ad.label;
    p->SetActive(false);
    // Arming comes last: until then OnEnable returns before it touches the labels, which may not
    // exist yet.
    p->Arm();
    return p;
}

void ReconnectionPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetOther(2));
        okText->SetText(tm->GetShop(0));
    }
    // Forgetting the shown values makes ShowOffer draw again even when the same offer returns,
    // such as id 0 with cnt 500 twice in a row.
    shownId_ = shownCnt_ = -1;
    ShowOffer();
}

void ReconnectionPanel::Update() {
    Panel::Update();
    ShowOffer();
}

void ReconnectionPanel::ShowOffer() {
    if (id == shownId_ && cnt == shownCnt_) return;
    shownId_ = id;
    shownCnt_ = cnt;
    // The range check guards both array lookups. Another id leaves the earlier picture in place,
    // while the amount below still changes.
    if (id >= 0 && id < 3)
        ui::SetPicture(GetScene(), *itemImage, itemSprites[static_cast<size_t>(id)],
                       kCurrencyColors[static_cast<size_t>(id)], eng::Shape::Circle);
    cntText->SetText(NumberFormat::MoneyForm(cnt));
}

void ReconnectionPanel::GetBtnClick() {
    if (id < 0 || id > 2 || isClick) return;
    rewards_->FlyProc(cnt, id, itemImage->owner);
}

void ReconnectionPanel::AdBtnClick() {
    if (isClick) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    // The bonus is paid from the callback, not here, so without an AdSystem the click pays nothing
    // and the panel stays open.
    if (auto* ad = AdSystem::Instance) ad->ShowAd([this] { AdReward(); });
}

// The state is tested again because the panel can change between the click and the callback. A
// panel hidden by then pays nothing, and Close runs in either case. A cnt of 500 pays 1000.
void ReconnectionPanel::AdReward() {
    if (id >= 0 && id <= 2 && activeSelf() && !isClick)
        rewards_->FlyProc(SafeMath::Mul(2, cnt), id, itemImage->owner);
    Close();
}
