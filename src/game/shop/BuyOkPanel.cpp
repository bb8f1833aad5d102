// The purchase confirmation and the result pop-up.
#include "game/shop/BuyOkPanel.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopKit.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRules.h"
#include "game/shop/WarningPanel.h"
#include "game/ui/UiKit.h"

// ---- the result pop-up

PurchaseResultPanel* PurchaseResultPanel::Make(eng::Scene& scene, eng::Object* parent) {
    // The picture, count and name stay blank here, because Show fills them for each grant.
    auto* p = scene.Create<PurchaseResultPanel>("ResultPanel", parent);
    ui::PanelFrame(scene, p, {620, 560}, false);
    auto* light = ui::MakeImage(scene, p, "Light", {420, 420}, shopkit::kGold.WithAlpha(0.4f), "ui/light",
                                eng::Shape::Circle);
    light->localPosition = {0, 70, 0};
    light->Get<eng::Image>()->raycastTarget = false;
    auto* item = ui::MakeImage(scene, p, "ItemImage", {240, 240}, shopkit::kGold, "", eng::Shape::RoundedRect);
    item->localPosition = {0, 80, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    p->cntText = ui::MakeLabel(scene, p, "CntText", "", 48, eng::Color::White(), eng::TextStyle::Outline, {300, 64});
    p->cntText->outlineColor = ui::kInk;
    p->cntText->owner->localPosition = {120, -20, 0};
    p->nameText = ui::MakeLabel(scene, p, "NameText", "", 44, ui::kInk, eng::TextStyle::Plain, {540, 64});
    p->nameText->owner->localPosition = {0, -95, 0};
    // The caption is only a space for now; OnEnable writes the real one through okText.
    auto ok = ui::MakeButton(scene, p, "OkBtn", {280, 96}, shopkit::kGold, "ui/button", [p] { p->Close(); }, " ", 42);
    ok.object->localPosition = {0, -200, 0};
    p->okText = ok.label;
    p->SetActive(false);
    p->Arm();
    return p;
}

// Fills the pop-up before showing it. The count is written as given, so 50 reads "X50", and an
// empty name leaves the line blank.
void PurchaseResultPanel::Show(const std::string& picture, eng::Vec3 pictureScale, int cnt,
                               const std::string& name) {
    ui::SetPicture(GetScene(), *itemImage, picture, shopkit::kGold, eng::Shape::RoundedRect);
    itemImage->owner->localScale = pictureScale;
    cntText->SetText("X" + std::to_string(cnt));
    nameText->SetText(name);
    // A pop-up that is already open is hidden first, so that OnEnable runs again and the sound
    // plays for the new grant too.
    if (activeSelf()) SetActive(false);
    SetActive(true);
}

void PurchaseResultPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("ItemResult", 1);
    okText->SetText(shopkit::Text(TextType::shop, 0));
}

// ---- the confirmation

BuyOkPanel* BuyOkPanel::Make(eng::Scene& scene, eng::Object* parent) {
    // Builds the confirmation hidden and without an item. SetInfo brings the item and price, and
    // OnEnable the title and the state of the button.
    auto* p = scene.Create<BuyOkPanel>("BuyOkPanel", parent);
    ui::PanelFrame(scene, p, {760, 660});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {560, 80});
    p->titleText->owner->localPosition = {0, 255, 0};
    ui::MakeCloseButton(scene, p, {350, 290});
    auto* item = ui::MakeImage(scene, p, "ItemImage", {230, 230}, shopkit::kGold, "", eng::Shape::RoundedRect);
    item->localPosition = {0, 70, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    p->itemCntText =
        ui::MakeLabel(scene, p, "ItemCntText", "", 46, eng::Color::White(), eng::TextStyle::Outline, {260, 60});
    p->itemCntText->outlineColor = ui::kInk;
    p->itemCntText->owner->localPosition = {150, -20, 0};
    p->nameText = ui::MakeLabel(scene, p, "NameText", "", 42, ui::kInk, eng::TextStyle::Plain, {600, 60});
    p->nameText->owner->localPosition = {0, -85, 0};
    auto buy = ui::MakeButton(scene, p, "BuyBtn", {360, 110}, shopkit::kGreen, "ui/button_green",
                              [p] { p->BuyBtnClick(); }, " ", 46);
    buy.object->localPosition = {0, -210, 0};
    p->buyText = buy.label;
    p->buyBtn = buy.button;
    // The label is moved right and narrowed to leave room for the currency icon at the button's
    // left.
    p->buyText->owner->localPosition = {35, 0, 0};
    p->buyText->size = {240, 100};
    // Both names point to one label: the price is the buy button's caption, so writing priceText
    // changes buyText as well.
    p->priceText = p->buyText;
    auto* icon = ui::MakeImage(scene, buy.object, "PriceImage", {68, 68}, shopkit::kDiaColor, "", eng::Shape::Circle);
    icon->localPosition = {-115, 0, 0};
    p->priceImage = icon->Get<eng::Image>();
    p->priceImage->raycastTarget = false;
    // As large as the panel's frame, and kept out of raycasts so that it takes no touches while it
    // fades.
    auto* flash = ui::MakeImage(scene, p, "FlashImage", {760, 660}, eng::Color::White(), "ui/white",
                                eng::Shape::RoundedRect);
    p->flashImage = flash->Get<eng::Image>();
    p->flashImage->raycastTarget = false;
    p->flashImage->shape = eng::Shape::RoundedRect;
    p->flashImage->color = eng::Color::White();
    flash->SetActive(false);
    p->SetActive(false);
    p->Arm();
    // The result pop-up is a sibling, so it stays when the confirmation closes.
    p->resultPanel = PurchaseResultPanel::Make(scene, parent);
    return p;
}

// The name is kept in picture_ because ShowGranted hands it on to the result pop-up. A gift must
// therefore set its picture before GetItem, or the pop-up shows the picture of the item before it.
// The scale goes back to 1 because SetInfo leaves it at 0.7 after a card.
void BuyOkPanel::SetPicture(const std::string& picture) {
    picture_ = picture;
    ui::SetPicture(GetScene(), *itemImage, picture, shopkit::kGold, eng::Shape::RoundedRect);
    itemImage->owner->localScale = {1, 1, 1};
}

// Stores the pending purchase and then shows it. BuyBtnClick pays from these same fields, so the
// price charged is the price on the button.
void BuyOkPanel::SetInfo(const std::string& picture, const std::string& id, int cnt, int type, int cost,
                         const std::string& name) {
    SetPicture(picture);
    itemID = id;
    itemCnt = cnt;
    priceType = type;
    price = cost;
    itemName = name;
    shopkit::ShowCurrency(GetScene(), *priceImage, priceType);
    nameText->owner->SetActive(true);
    itemCntText->SetText("X" + std::to_string(itemCnt));
    if (ShopRules::BoxId(itemID) >= 0) {
        // A box: its name; the count stays hidden.
        nameText->SetText(name);
        itemCntText->owner->SetActive(false);
    } else if (itemID == "star" || itemID == "dia") {
        nameText->SetText(name);
        itemCntText->owner->SetActive(true);
    } else {
        // What is neither a box nor money is looked up as a card. The smaller scale must come
        // after SetPicture, which resets it to 1. An id that matches no card keeps the name passed
        // in.
        auto* gm = GameManager::Instance;
        const int card = gm ? ShopRules::CardId(gm->myInfo, itemID) : -1;
        itemImage->owner->localScale = {0.7f, 0.7f, 1};
        nameText->SetText(card >= 0 ? shopkit::CardName(card) : name);
        itemCntText->owner->SetActive(true);
    }
    priceText->SetText(std::to_string(price));
    // Hiding first makes OnEnable run even when the panel is already open, which frees the buy
    // button for the new item and restarts the pop-in.
    if (activeSelf()) SetActive(false);
    SetActive(true);
}

void BuyOkPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    // The panel grows from 0.2 to full size in 0.3 s. Tweens left from an earlier showing are
    // killed first, so that two of them never drive the scale together.
    localScale = {0.2f, 0.2f, 1};
    GetScene().tweens().KillTweens(this);
    GetScene().tweens().Scale(this, 1.0f, 0.3f).Ease(openEase).Link(this);
    titleText->SetText(shopkit::Text(TextType::shop, 10));
    // Clears what the last purchase left behind: the flash goes and the button takes a tap again.
    flashImage->owner->SetActive(false);
    buyBtn->interactable = true;
}

// Runs the whole purchase in one call. Too little money closes the panel and raises the warning, a
// refusal only closes it, and success marks a day offer sold, saves, and shows the grant.
void BuyOkPanel::BuyBtnClick() {
    auto* gm = GameManager::Instance;
    // One purchase per showing: a second tap while the flash fades or the panel closes buys nothing.
    if (!gm || isClick || !buyBtn->interactable) return;
    MyInfo& info = gm->myInfo;
    const int card = ShopRules::CardId(info, itemID);
    const bool wasNew = card >= 0 && info.cardDatas[static_cast<size_t>(card)].level <= 1 &&
                        info.cardDatas[static_cast<size_t>(card)].curCnt == 0;
    const auto outcome = ShopRules::Buy(info, itemID, itemCnt, priceType, price);
    if (outcome == ShopRules::Outcome::ShortStars || outcome == ShopRules::Outcome::ShortDiamonds) {
        // The warning takes 0 for stars and 1 for diamonds.
        if (WarningPanel::Instance) WarningPanel::Instance->SetInfo(outcome == ShopRules::Outcome::ShortStars ? 0 : 1);
        Close();
        return;
    }
    if (outcome == ShopRules::Outcome::Refused) {
        Close();
        return;
    }
    // Blocked from here until the next OnEnable; the check at the top of this method turns further
    // taps away.
    buyBtn->interactable = false;
    // Paid and granted: a day offer is sold in the same step, then one save holds all of it.
    if (buyPanel && buyPanel->isDay) {
        // dayid is the offer's index in the record. The record's flag is the one saved; the
        // offer's own flag is what DayShop::SetLockImage reads, so the sold cover appears without
        // another SetItem.
        const size_t day = static_cast<size_t>(buyPanel->dayid);
        if (day < info.dayShopDatas.size()) info.dayShopDatas[day].isSell = 1;
        buyPanel->isSell = 1;
    }
    // Forgotten once handled, so that a later purchase that is no day offer does not mark this one
    // sold.
    buyPanel = nullptr;
    gm->SaveMyInfo();
    gm->SetText();
    // The label of the currency paid shows its new value at once; a bought amount then counts up.
    if (auto* shop = ShopPanel::Instance) shop->ShowMoney(priceType);
    ShowGranted(itemID, itemCnt, wasNew);
}

// Grants without payment, so the confirmation may well be hidden; that is why it is closed only if
// active. A grant that fails is neither saved nor shown.
void BuyOkPanel::GetItem(const std::string& itemid, int cnt) {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    MyInfo& info = gm->myInfo;
    const int card = ShopRules::CardId(info, itemid);
    const bool wasNew = card >= 0 && info.cardDatas[static_cast<size_t>(card)].level <= 1 &&
                        info.cardDatas[static_cast<size_t>(card)].curCnt == 0;
    if (!ShopRules::Grant(info, itemid, cnt)) {
        if (activeSelf()) Close();
        return;
    }
    gm->SaveMyInfo();
    gm->SetText();
    ShowGranted(itemid, cnt, wasNew);
}

// Covers the confirmation in white, fades it out in 0.4 s and then closes the panel. The player
// may have closed it during the fade, hence the check before Close.
void BuyOkPanel::Flash() {
    auto& tweens = GetScene().tweens();
    flashImage->owner->SetActive(true);
    flashImage->color = eng::Color::White();
    tweens.KillTweens(flashImage->owner);
    tweens.Fade(flashImage, 0, 0.4f).OnComplete([this] {
        // The fade leaves the image at alpha 0, so its full white is restored while it is being
        // put away.
        flashImage->color = eng::Color::White();
        flashImage->owner->SetActive(false);
        if (activeSelf()) Close();
    });
}

// Shows a grant that is already in the record, in one of three ways: money gets the pop-up and a
// count-up, a box opens its own screen, and the rest gets the pop-up as a card.
void BuyOkPanel::ShowGranted(const std::string& itemid, int cnt, bool wasNew) {
    (void)wasNew;
    auto* shop = ShopPanel::Instance;
    if (itemid == "star" || itemid == "dia") {
        // Stars take "shop" row 1 as their name and diamonds row 2, while IncreaseMoney counts
        // them as 0 and 1.
        resultPanel->Show(picture_, {1, 1, 1}, cnt, shopkit::Text(TextType::shop, itemid == "star" ? 1 : 2));
        if (shop) shop->IncreaseMoney(itemid == "star" ? 0 : 1);
        if (activeSelf()) Flash();
        return;
    }
    // A box shows no result pop-up and no flash: the confirmation closes at once, and OpenShopBox
    // takes over.
    if (const int box = ShopRules::BoxId(itemid); box >= 0) {
        if (auto* gm = GameManager::Instance) gm->shop().OpenShopBox(box);
        if (activeSelf()) Close();
        return;
    }
    auto* gm = GameManager::Instance;
    const int card = gm ? ShopRules::CardId(gm->myInfo, itemid) : -1;
    // The picture has the same 0.7 scale as in the confirmation. Without a matching card the name
    // stays empty.
    resultPanel->Show(picture_, {0.7f, 0.7f, 1}, cnt, card >= 0 ? shopkit::CardName(card) : std::string());
    if (activeSelf()) Flash();
}
