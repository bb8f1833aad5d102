// The day shop tab and the game manager's day-shop operations.
#include "game/shop/DayShop.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/AdButton.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopKit.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRules.h"
#include "game/ui/UiKit.h"

// ---- the game manager's side

void Shop::SetDayShopNewItem() {
    // Draws new offers straight into the record from the manager's card lists. It neither saves
    // nor refreshes the tab; DayOff and SetNewItem do both after calling it.
    auto& random = gm_.GetScene().random();
    ShopRules::DayShopLists lists{normalList, rareList, epicList, legendList, itemList};
    ShopRules::DrawDayShop(gm_.myInfo.dayShopDatas, gm_.myInfo.unlockedTypeCnt, lists,
                           [&random](int a, int b) { return random.Range(a, b); });
}

void Shop::DayOff() {
    SetDayShopNewItem();
    // Entry 4 is present only in a list of five or more, and lies past the four offers the tab
    // shows.
    if (gm_.myInfo.dayShopDatas.size() > 4) gm_.myInfo.dayShopDatas[4].isSell = 0;
    // The tab may not exist yet, in which case only the record changes. Saving last takes in both
    // the new offers and the cleared flag.
    if (shopPanel && shopPanel->dayShop) shopPanel->dayShop->SetItem();
    gm_.SaveMyInfo();
}

// ---- the tab

DayShop* DayShop::Make(eng::Scene& scene, eng::Object* page, BuyOkPanel* okPanel, const ShopAdverts& adverts) {
    auto* d = scene.Create<DayShop>("DayShop", page);
    d->adverts = &adverts;
    for (int i = 0; i < 4; ++i) {
        // The offers stand 330 apart around the middle, at x -495, -165, 165 and 495.
        auto* offer = BuyPanel::Make(scene, d, "DayOffer" + std::to_string(i), {-495.0f + i * 330.0f, 0}, adverts);
        offer->isDay = true;
        // The index ties the offer to its entry in dayShopDatas; BuyOkPanel uses it to mark the
        // right entry sold.
        offer->dayid = i;
        offer->priceType = ShopRules::kStars;
        offer->okPanel = okPanel;
        if (i == 0) {
            // The gift's advert button opens the doubling panel: take it as it is, or twice it for an advert.
            auto ad = ads::MakeAdButton(scene, offer, "AdBtn", {250, 76}, [offer] { offer->AdBtnClick(); }, "x2", 38);
            ad.object->localPosition = {0, -190, 0};
            offer->adBtn = ad.button;
        }
        d->buyPanels.push_back(offer);
        // The sold cover takes the offer's touches.
        auto* lock = ui::MakeImage(scene, offer, "LockImage", {300, 460}, eng::Color{0.1f, 0.07f, 0.14f, 0.75f}, "",
                                   eng::Shape::RoundedRect);
        lock->Get<eng::Image>()->cornerRadius = 0.08f;
        // The label must stay the cover's first child, since OnEnable finds it with GetChild(0).
        auto* sold = ui::MakeLabel(scene, lock, "SoldText", "", 48, eng::Color::White(), eng::TextStyle::Outline,
                                   {280, 80});
        sold->outlineColor = ui::kInk;
        lock->SetActive(false);
        // Filled in step with buyPanels: cover i belongs to offer i, and SetLockImage relies on
        // it.
        d->lockImages.push_back(lock);
    }
    return d;
}

// Copies the record into the offers and redraws them. The loop stops at the shorter of the two
// lists, so a short record leaves the last offers as they were.
void DayShop::SetItem() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    const auto& datas = gm->myInfo.dayShopDatas;
    for (size_t i = 0; i < buyPanels.size() && i < datas.size(); ++i) {
        BuyPanel* p = buyPanels[i];
        p->itemID = datas[i].itemID;
        p->cnt = datas[i].cnt;
        p->isSell = datas[i].isSell;
        p->price = datas[i].price;
        const int card = ShopRules::CardId(gm->myInfo, p->itemID);
        // The first offer is money, named by "shop" row 1 or 2; the others are cards, with an
        // empty name when the id matches none.
        p->itemName = i == 0 ? shopkit::Text(TextType::shop, p->itemID == "star" ? 1 : 2)
                             : (card >= 0 ? shopkit::CardName(card) : std::string());
        p->Show("X" + std::to_string(p->cnt));
        if (i == 0 && p->adBtn) {
            // Stars can be taken at once beside the advert; diamonds only through the doubling panel.
            const bool stars = p->itemID == "star";
            p->buyBtn->owner->SetActive(stars);
            p->buyBtn->owner->localPosition.y = -105;
            p->buyBtn->owner->Get<eng::Image>()->size.y = 76;
            // Beside the buy button at -105 the advert button sits at -190, which leaves 9 between
            // two buttons 76 high. Alone, it moves up to -160.
            p->adBtn->owner->localPosition.y = stars ? -190.0f : -160.0f;
        }
    }
    SetLockImage();
}

// Reads the offers' own flags, not the record's, and runs each frame from Update, so a sale shows
// without a call from the buyer.
void DayShop::SetLockImage() {
    for (size_t i = 0; i < lockImages.size() && i < buyPanels.size(); ++i)
        lockImages[i]->SetActive(buyPanels[i]->isSell == 1);
}

void DayShop::ResetBtnClick() {
    shopkit::PlayButton();
    // The new offers come only from the callback given to the advert, not from the tap itself.
    adverts->Show([this] { SetNewItem(); });
}

void DayShop::SetNewItem() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    gm->shop().SetDayShopNewItem();
    SetItem();
    // The next reset is 300 seconds away: one at 12:00:00 gives 12:05:00. The clock's copy drives
    // the countdown in Update and the record's copy is saved, so both must be set together.
    gm->clock().dayShopResetTime = gm->clock().currentTime.AddSeconds(5 * 60);
    gm->myInfo.dayShopResetTime = DateTimeToArr(gm->clock().dayShopResetTime);
    gm->SaveMyInfo();
}

// Refreshes the sold captions and the offers each time the tab is shown.
void DayShop::OnEnable() {
    if (buyPanels.empty()) return;  // still being built
    for (auto* lock : lockImages)
        if (auto* t = lock->GetChild(0)) t->Get<eng::Label>()->SetText(shopkit::Text(TextType::shop, 23));
    SetItem();
}

void DayShop::Update() {
    auto* gm = GameManager::Instance;
    // Only timerText is tested here, so maskObj and newObj must be set along with it.
    if (!gm || !timerText) return;
    SetLockImage();
    const double remaining = gm->clock().dayShopResetTime.SecondsSince(gm->clock().currentTime);
    if (remaining <= 0) {
        timerText->SetText(shopkit::Text(TextType::shop, 8));
        maskObj->SetActive(false);
        newObj->SetActive(true);
    } else {
        // The cast drops the fraction: 59.9 seconds count as 59, and in the last second the
        // countdown gets 0 while the mask is still up.
        timerText->SetText(ShopRules::Countdown(static_cast<long long>(remaining)));
        maskObj->SetActive(true);
        newObj->SetActive(false);
    }
}
