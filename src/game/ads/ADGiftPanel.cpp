// The advert gift panel.
#include "game/ads/ADGiftPanel.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/ads/ADRewardPanel.h"
#include "game/ui/AdButton.h"
#include "game/ads/AdSystem.h"
#include "game/ads/UFO.h"
#include "game/audio/AudioManager.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/stages/StageFlow.h"
#include "game/ui/Rewards.h"
#include "game/ui/UiKit.h"

namespace {
// The "other" row that says what the boss retry gives.
constexpr int kBossRetryLineRow = 45;
// Indexed like itemSprites, by the picture number that OnEnable works out. Entries 0 and 3 match
// because both stand for the cash icon.
const eng::Color kItemColors[5] = {eng::Color::FromBytes(0xff, 0xb0, 0x20), eng::Color::FromBytes(0xff, 0xd2, 0x3f),
                                   eng::Color::FromBytes(0x5c, 0xc8, 0xf5), eng::Color::FromBytes(0xff, 0xb0, 0x20),
                                   eng::Color::FromBytes(0xc4, 0x38, 0x1b)};
}  // namespace

// Builds the panel hidden and arms it last. Until Arm runs, OnEnable and OnDisable stop after
// their base part, so creating and hiding the half-built panel never touches a widget that is
// still null.
ADGiftPanel* ADGiftPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<ADGiftPanel>("ADGiftPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {800, 800});
    p->onlyBtnClose = true;
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 46, ui::kInk, eng::TextStyle::Plain, {620, 80});
    p->titleText->owner->localPosition = {0, 332, 0};
    ui::MakeCloseButton(scene, p, {360, 355}, [p] { p->CloseBtnClick(); });
    auto* item = ui::MakeImage(scene, p, "ItemImage", {300, 300}, kItemColors[0], "icon/cash", eng::Shape::Circle);
    item->localPosition = p->itemImagePos;
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    p->cntText = ui::MakeLabel(scene, p, "CntText", "", 56, eng::Color::White(), eng::TextStyle::Outline, {500, 80});
    p->cntText->outlineColor = ui::kInk;
    p->cntText->owner->localPosition = {0, -25, 0};
    p->retryText = ui::MakeLabel(scene, p, "RetryText", "", 28, ui::kInk, eng::TextStyle::Plain, {700, 76});
    p->retryText->wrap = true;
    p->retryText->owner->localPosition = {0, -38, 0};
    p->retryText->owner->SetActive(false);
    p->otherPanel = scene.Create<eng::Object>("OtherPanel", p);
    auto ad = ads::MakeAdButton(scene, p->otherPanel, "AdBtn", {300, 104}, [p] { p->AdBtnClick(); }, "OK", 46);
    ad.object->localPosition = {0, -135, 0};
    p->adBtn = ad.button;
    p->adText_ = ad.label;
    p->rewardPanel = ADRewardPanel::Make(scene, p, {0, -290});
    p->SetActive(false);
    p->Arm();
    return p;
}

// Makes a new offer each time the panel is shown, so id must be set before activation. cnt and
// chargeType then hold what OkBtnClick will pay.
void ADGiftPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    auto* gm = GameManager::Instance;
    cntText->owner->SetActive(true);
    // An id outside 0 to 4 is shown as kind 4, which keeps the array lookups below in range.
    const int kind = id >= 0 && id <= 4 ? id : 4;
    auto& random = GetScene().random();
    // With makeCash 50, kind 0 offers 50 × 40 = 2000; kind 1 draws 0, 1 or 2 and offers 300, 400
    // or 500. Without a game manager the cash kinds offer 0.
    const Offer offer = OfferFor(kind, gm ? gm->myInfo.makeCash : 0, [&random](int a, int b) { return random.Range(a, b); });
    cnt = offer.cnt;
    if (kind == 3) chargeType = offer.chargeType;
    // The consolation gift borrows the picture of its currency: stars use entry 1 and diamonds
    // entry 2, while cash, whose code is 0, uses the gift's own entry 3.
    const int picture = kind == 3 ? (chargeType == 0 ? 3 : chargeType) : kind;
    itemImage->owner->localPosition = itemImagePos;
    // The boss retry shows the boss of the stage lost.
    static const char* const kElements[] = {"none", "fire", "poison", "ice", "wind", "electric", "dark"};
    // The clamp keeps enemyType within the seven names; type 3, for example, gives "boss/ice".
    const std::string name = kind == 4 && gm
                                 ? std::string("boss/") + kElements[std::clamp(gm->fight().enemyType, 0, 6)]
                                 : itemSprites[static_cast<size_t>(picture)];
    ui::SetPicture(GetScene(), *itemImage, name, kItemColors[static_cast<size_t>(picture)],
                   picture == 4 ? eng::Shape::RoundedRect : eng::Shape::Circle);
    itemImage->size = kind == 4 ? eng::Vec2{260, 260} : eng::Vec2{300, 300};
    // Gifts are drawn at half scale, 300 × 0.5 = 150 units across, while the boss keeps its full
    // 260.
    const float scale = kind == 4 ? 1.0f : 0.5f;
    itemImage->owner->localScale = {scale, scale, 1};
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetOther(offer.titleRow));
        adText_->SetText(tm->GetShop(0));
        retryText->SetText(tm->GetOther(kBossRetryLineRow));
    }
    cntText->SetText(std::to_string(cnt));
    // The amount and the retry line lie almost on the same spot, so exactly one of them is shown.
    cntText->owner->SetActive(kind != 4);
    retryText->owner->SetActive(kind == 4);
}

void ADGiftPanel::OnDisable() {
    Panel::OnDisable();
    if (!IsArmed()) return;
    otherPanel->SetActive(true);
    itemImage->owner->SetActive(true);
    itemImage->owner->localPosition = itemImagePos;
}

// Pays nothing itself: the gift waits for the advert's callback, and without an advert system the
// click only plays its sound.
void ADGiftPanel::AdBtnClick() {
    if (isClick) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    if (auto* ad = AdSystem::Instance) ad->ShowAd([this] { OkBtnClick(); });
}

void ADGiftPanel::HideUfo() {
    if (ufo) ufo->SetActive(false);
}

void ADGiftPanel::OkBtnClick() {
    // Each branch below hides the panel, so a second reward, or one that arrives after the panel
    // was closed, fails the activeSelf test and neither pays nor counts.
    auto* gm = GameManager::Instance;
    // The gift is paid once, while its panel still offers it.
    if (!gm || !activeSelf() || isClick) return;
    // Raised before SetADfillImage, which reads it: going from 4 to 5 must already show a full
    // gauge.
    gm->myInfo.adCnt += 1;
    rewardPanel->SetADfillImage();
    if (maskPanel) maskPanel->SetActive(false);
    switch (id) {
        case 0:
            gm->rewards().FlyProc(cnt, 0, itemImage->owner);
            HideUfo();
            SetActive(false);
            break;
        case 1:
        case 2: {
            // For these two kinds the id is also the currency code, 1 for stars and 2 for
            // diamonds.
            gm->rewards().FlyProc(cnt, id, itemImage->owner);
            SetActive(false);
            // The carrier is copied because the delayed call runs 1.1 s later, when the panel's
            // own ufo field may already point elsewhere.
            UFO* carrier = ufo;
            GetScene().tweens().DelayedCall(1.1f, [carrier] {
                if (carrier) carrier->SetActive(false);
            }, /*realTime=*/true);
            break;
        }
        case 3:
            // Pays in the currency OnEnable drew, so the reward matches the picture and title
            // shown.
            gm->rewards().FlyProc(cnt, chargeType, itemImage->owner);
            SetActive(false);
            break;
        case 4:
            // The panel is hidden before the fight restarts. This kind pays no currency; the retry
            // is the whole gift.
            SetActive(false);
            gm->stages().BossRetry();
            break;
        default:
            SetActive(false);
            break;
    }
    // Comes after the switch so that the raised advert count is stored whichever kind was taken.
    gm->SaveMyInfo();
}

void ADGiftPanel::CloseBtnClick() {
    if (isClick || !activeSelf()) return;
    // Only kinds 0 to 2 come from a carrier, so declining the consolation gift or the boss retry
    // leaves ufo alone.
    if (id >= 0 && id <= 2) HideUfo();
    Close();
}
