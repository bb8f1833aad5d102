// The doubled day-shop offer.
#include "game/ads/ADX2Panel.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ads/AdSystem.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/shop/BuyOkPanel.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/AdButton.h"
#include "game/ui/UiKit.h"

// Offers a day-shop item either at its plain count or doubled for an advert. Open stores the
// offer, the confirmation panel and the picture, then activates the panel, and OnEnable writes the
// count. Both buttons lead to Grant, which marks the offer sold, hands the item to the
// confirmation panel and saves. The offer's isSell flag guards both routes, so it is tested before
// each grant. Make hides the panel and arms it last, so OnEnable leaves the widgets alone until
// they exist.
ADX2Panel* ADX2Panel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<ADX2Panel>("ADX2Panel", parent ? parent : scene.CanvasRoot());
    if (!Instance) Instance = p;
    ui::PanelFrame(scene, p, {720, 560}, false);
    ui::MakeCloseButton(scene, p, {320, 240});
    auto* item = ui::MakeImage(scene, p, "ItemImage", {180, 180}, eng::Color::FromBytes(0xff, 0xd2, 0x3f), "",
                               eng::Shape::Circle);
    item->localPosition = {0, 110, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    p->cntText = ui::MakeLabel(scene, p, "CntText", "", 56, eng::Color::White(), eng::TextStyle::Outline, {400, 80});
    p->cntText->outlineColor = ui::kInk;
    p->cntText->owner->localPosition = {0, -20, 0};
    auto buy = ui::MakeButton(scene, p, "BuyBtn", {260, 104}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                              "ui/button_green", [p] { p->BuyBtnClick(); }, " ", 44);
    buy.object->localPosition = {-150, -170, 0};
    p->okText = buy.label;
    auto ad = ads::MakeAdButton(scene, p, "ADBuyBtn", {260, 104}, [p] { p->ADBuyBtnClick(); }, "x2", 44);
    ad.object->localPosition = {150, -170, 0};
    p->SetActive(false);
    p->Arm();
    return p;
}

// A panel made while another was already registered never became Instance, so its destruction must
// not clear the pointer.
void ADX2Panel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ADX2Panel::Open(BuyPanel* offer, BuyOkPanel* ok, const std::string& picture) {
    buyPanel = offer;
    okPanel = ok;
    itemPicture = picture;
    ui::SetPicture(GetScene(), *itemImage, picture, eng::Color::FromBytes(0xff, 0xd2, 0x3f), eng::Shape::Circle);
    // Must come after the fields are set, because OnEnable reads buyPanel for the count.
    SetActive(true);
}

void ADX2Panel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    cntText->SetText("X" + std::to_string(buyPanel ? buyPanel->cnt : 0));
    if (auto* tm = TextManager::Instance) okText->SetText(tm->GetShop(0));
}

void ADX2Panel::Grant(int cnt) {
    auto* gm = GameManager::Instance;
    if (!gm || !buyPanel || !okPanel) return;
    // The sale is recorded twice: in the saved day-shop entry, if dayid lies within that list, and
    // on the offer itself, which the click guards read.
    const int dayid = buyPanel->dayid;
    if (dayid >= 0 && static_cast<size_t>(dayid) < gm->myInfo.dayShopDatas.size())
        gm->myInfo.dayShopDatas[static_cast<size_t>(dayid)].isSell = 1;
    buyPanel->isSell = 1;
    okPanel->SetPicture(itemPicture);
    okPanel->GetItem(buyPanel->itemID, cnt);
    gm->SaveMyInfo();
}

void ADX2Panel::BuyBtnClick() {
    if (isClick || !buyPanel || buyPanel->isSell == 1) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    Grant(buyPanel->cnt);
    SetActive(false);
}

void ADX2Panel::ADBuyBtnClick() {
    if (isClick || !buyPanel || buyPanel->isSell == 1) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    // The offer is captured because Open may put another one in buyPanel before the reward
    // arrives; the callback puts this one back.
    BuyPanel* offer = buyPanel;
    if (auto* ad = AdSystem::Instance)
        ad->ShowAd([this, offer] {
            buyPanel = offer;
            ADBuy();
        });
    // Hides at once without waiting for the advert, so ADBuy has to work on a hidden panel and
    // relies on isSell alone.
    SetActive(false);
}

void ADX2Panel::ADBuy() {
    // The offer is taken once: a reward arriving for an offer already taken grants nothing.
    if (!buyPanel || buyPanel->isSell == 1) return;
    // An offer of 5 shown as "X5" grants 10 here.
    Grant(2 * buyPanel->cnt);
}
