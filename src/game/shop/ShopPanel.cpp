// The shop screen, its tabs and its offers.
#include "game/shop/ShopPanel.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxRewardInfoPanel.h"
#include "game/shop/BuyOkPanel.h"
#include "game/shop/DayShop.h"
#include "game/shop/ShopKit.h"
#include "game/shop/ShopRules.h"
#include "game/shop/WarningPanel.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace {

// Builds the shop screen with its three tabs and its offers, and passes a press on an offer to the
// panel that completes it. Opening the shop runs OnEnable, which refreshes the texts and reopens
// the last tab; from then on Update derives the free box's state from the game clock. A priced
// offer goes to BuyOkPanel's SetInfo, the gift straight to its GetItem, and the free box reaches
// GetItem through an advert. GameManager::isStop is set while the shop is open and cleared by
// OnDisable.
const eng::Color kCardColor = eng::Color::FromBytes(0xff, 0xf6, 0xe4);
// Four slots of 330, each a 300-wide offer and a gap of 30.
constexpr float kPageWidth = 1320;
constexpr float kPageHeight = 560;

}  // namespace

// ---- an offer

BuyPanel* BuyPanel::Make(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 pos,
                         const ShopAdverts& adverts) {
    // The panel comes out blank: the caller still has to set itemID, the price fields and okPanel,
    // and then call Show. Without okPanel, BuyBtnClick only plays its sound.
    auto* p = scene.Create<BuyPanel>(name, parent);
    // A pointer, not a copy: the hooks may be filled in after the panel is built, but the
    // ShopAdverts must outlive it.
    p->adverts = &adverts;
    p->localPosition = {pos.x, pos.y, 0};
    auto* back = p->Add<eng::Image>();
    back->size = {300, 460};
    back->color = kCardColor;
    back->shape = eng::Shape::RoundedRect;
    back->cornerRadius = 0.08f;
    p->itemNameText = ui::MakeLabel(scene, p, "ItemNameText", "", 25, ui::kInk, eng::TextStyle::Plain, {280, 60});
    p->itemNameText->owner->localPosition = {0, 180, 0};
    auto* item = ui::MakeImage(scene, p, "ItemImage", {200, 200}, shopkit::kGold, "", eng::Shape::RoundedRect);
    item->localPosition = {0, 40, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    p->itemCntText =
        ui::MakeLabel(scene, p, "ItemCntText", "", 42, eng::Color::White(), eng::TextStyle::Outline, {260, 56});
    p->itemCntText->outlineColor = ui::kInk;
    p->itemCntText->owner->localPosition = {0, -70, 0};
    auto buy = ui::MakeButton(scene, p, "BuyBtn", {250, 90}, shopkit::kGreen, "ui/button_green",
                              [p] { p->BuyBtnClick(); }, " ", 31);
    buy.object->localPosition = {0, -160, 0};
    p->buyBtn = buy.button;
    p->itemPriceText = buy.label;
    p->itemPriceText->owner->localPosition = {28, 0, 0};
    p->itemPriceText->size = {180, 86};
    auto* icon = ui::MakeImage(scene, buy.object, "PriceImage", {60, 60}, shopkit::kStarColor, "", eng::Shape::Circle);
    icon->localPosition = {-85, 0, 0};
    p->priceImage = icon->Get<eng::Image>();
    p->priceImage->raycastTarget = false;
    return p;
}

// Reads itemID, isDay, dayid, priceType and price, so set those first. Both branches below set the
// price picture, text and position again, so a panel can be shown anew after its offer changes.
void BuyPanel::Show(const std::string& nameLine, const std::string& cntLine) {
    auto& scene = GetScene();
    ui::SetPicture(scene, *itemImage, shopkit::ItemPicture(itemID), shopkit::kGold, eng::Shape::RoundedRect);
    // What is neither a box nor a heap of stars or diamonds is a card, such as "12", and is drawn
    // at 85 percent.
    const bool card = ShopRules::BoxId(itemID) < 0 && itemID != "star" && itemID != "dia";
    itemImage->owner->localScale = card ? eng::Vec3{0.85f, 0.85f, 1} : eng::Vec3{1, 1, 1};
    itemNameText->SetText(nameLine);
    itemCntText->SetText(cntLine);
    itemCntText->owner->SetActive(!cntLine.empty());
    if (isDay && (dayid == 0 || dayid == 4)) {
        // The gift and the free box ask no price.
        priceImage->owner->SetActive(dayid == 4);
        if (dayid == 4) ui::SetPicture(scene, *priceImage, "ui/ad", shopkit::kRed, eng::Shape::Circle);
        itemPriceText->SetText(shopkit::Text(TextType::shop, 9));
        // The label sits 28 to the right to make room for the picture at -85; the gift shows no
        // picture, so its text is centred.
        itemPriceText->owner->localPosition = {dayid == 4 ? 28.0f : 0.0f, 0, 0};
    } else {
        priceImage->owner->SetActive(true);
        shopkit::ShowCurrency(scene, *priceImage, priceType);
        itemPriceText->SetText(std::to_string(price));
        itemPriceText->owner->localPosition = {28, 0, 0};
    }
}

void BuyPanel::BuyBtnClick() {
    if (isSell == 1) return;  // sold or cooling down: no sound either
    shopkit::PlayButton();
    auto* gm = GameManager::Instance;
    if (!gm || !okPanel) return;
    if (isDay && (dayid == 0 || dayid == 4)) {
        // dayid has a meaning only with isDay set, so this branch is never reached by the ordinary
        // box and star offers.
        if (dayid == 0 && itemID == "dia") return;  // the diamond gift is taken through its advert panel
        if (dayid == 4) {
            // The free box: the advert is its price; the box is handed over when it was watched.
            if (gm->myInfo.dayShopDatas.size() > 4) gm->myInfo.dayShopDatas[4].isSell = 1;
            isSell = 1;
            // The reward may run much later, so it looks the shop up through Instance, which
            // OnDestroy clears, instead of holding a pointer to this panel.
            adverts->Show([] {
                if (auto* shop = ShopPanel::Instance) shop->FreeBoxReward();
            });
            return;
        }
        // The gift: taken at once, no price. A gift nobody can grant (a damaged save) stays open.
        if (!ShopRules::CanGrant(gm->myInfo, itemID)) return;
        // The record and the panel are both marked before GetItem runs, so the grant finds the
        // gift already taken and a second press returns at the top.
        if (gm->myInfo.dayShopDatas.size() > 0) gm->myInfo.dayShopDatas[0].isSell = 1;
        isSell = 1;
        okPanel->SetPicture(shopkit::ItemPicture(itemID));
        okPanel->GetItem(itemID, cnt);
        return;
    }
    // Lets the confirm panel know which day offer is being bought. An ordinary offer sets null, so
    // that a day offer left from an earlier press is not mistaken for this one.
    okPanel->buyPanel = isDay ? this : nullptr;
    okPanel->SetInfo(shopkit::ItemPicture(itemID), itemID, cnt, priceType, price, itemName);
}

// Leaves isSell as it is: the offer itself is handed over, together with the confirm panel and the
// picture. Without an offerDouble hook only the sound plays.
void BuyPanel::AdBtnClick() {
    if (isSell == 1) return;
    shopkit::PlayButton();
    adverts->OfferDouble(this, okPanel, shopkit::ItemPicture(itemID));
}

// ---- the shop

ShopPanel* ShopPanel::Make(eng::Scene& scene, eng::Object* parent, const std::vector<ShopOffer>& boxOffers,
                           const std::vector<ShopOffer>& starOffers, const ShopAdverts& adverts) {
    auto* s = scene.Create<ShopPanel>("ShopPanel", parent);
    s->adverts = &adverts;
    // The first shop built keeps the role; OnDestroy gives it up only if this panel holds it.
    if (!Instance) Instance = s;
    s->background = shopkit::FullScreenBack(scene, s);
    s->titleText = ui::MakeLabel(scene, s, "TitleText", "", 60, eng::Color::White(), eng::TextStyle::Outline,
                                 {600, 90});
    s->titleText->outlineColor = ui::kInk;
    s->titleText->owner->localPosition = {0, 450, 0};
    s->starText = shopkit::Counter(scene, s, "StarCounter", {-590, 450}, ShopRules::kStars);
    s->diaText = shopkit::Counter(scene, s, "DiaCounter", {-350, 450}, ShopRules::kDiamonds);
    ui::MakeCloseButton(scene, s, {620, 450}, [s] { s->xBtnClick(); });

    // Tabs; every tab button sounds when pressed (wired once, here).
    for (int t = 0; t < 3; ++t) {
        auto tab = ui::MakeButton(
            scene, s, "Tab" + std::to_string(t), {330, 96}, shopkit::kGold, "ui/tab",
            [s, t] {
                shopkit::PlayButton();
                s->ShopOpen(t);
            },
            " ", 40);
        tab.object->localPosition = {-360.0f + t * 360.0f, 335, 0};
        s->btns.push_back(tab.image);
        s->btnTexts.push_back(tab.label);
        if (t == 1) {
            s->boxNewObj = ui::MakeImage(scene, tab.object, "BoxNewObj", {36, 36}, shopkit::kRed, "ui/dot",
                                         eng::Shape::Circle);
            s->boxNewObj->localPosition = {150, 36, 0};
            s->boxNewObj->Get<eng::Image>()->raycastTarget = false;
        }
    }

    // The page area: a scroll view whose content is the page of the current tab.
    auto* view = ui::MakeImage(scene, s, "ScrollRect", {kPageWidth, kPageHeight}, eng::Color{1, 1, 1, 0.06f}, "",
                               eng::Shape::RoundedRect);
    view->localPosition = {0, -20, 0};
    s->scrollRect = view->Add<eng::ScrollView>();
    s->scrollRect->horizontal = true;
    s->scrollRect->vertical = false;
    s->scrollRect->contentSize = {kPageWidth, kPageHeight};
    for (int t = 0; t < 3; ++t) s->shopList.push_back(scene.Create<eng::Object>("Page" + std::to_string(t), view));

    // Made before the day shop and the offers, which all receive its pointer.
    s->buyOkPanel = BuyOkPanel::Make(scene, s);
    s->dayShop = DayShop::Make(scene, s->shopList[0], s->buyOkPanel, adverts);

    // The box tab: the free box with its rays behind its picture first, then the box offers; the star
    // tab: its offers.
    s->freeBoxPanel = BuyPanel::Make(scene, s->shopList[1], "FreeBox", {-495, 0}, adverts);
    s->light1 = ui::MakeImage(scene, s->freeBoxPanel, "Light1", {290, 290}, shopkit::kGold.WithAlpha(0.45f),
                              "ui/light", eng::Shape::Circle);
    s->light2 = ui::MakeImage(scene, s->freeBoxPanel, "Light2", {230, 230}, shopkit::kGold.WithAlpha(0.3f),
                              "ui/light", eng::Shape::Circle);
    // Each ray goes to index 0 in turn, so light2 is pushed up to 1 and the larger light1 ends at
    // the very back, with the offer's own picture above both.
    for (auto* l : {s->light2, s->light1}) {
        l->localPosition = {0, 40, 0};
        l->SetSiblingIndex(0);
        l->Get<eng::Image>()->raycastTarget = false;
    }
    s->freeBoxPanel->itemID = "free";
    s->freeBoxPanel->cnt = 1;
    // The free box stands on the box tab but is handled as day entry 4: Show gives it the advert
    // picture and BuyBtnClick marks dayShopDatas[4].
    s->freeBoxPanel->isDay = true;
    s->freeBoxPanel->dayid = 4;
    s->freeBoxPanel->okPanel = s->buyOkPanel;
    s->freeBoxMask = ui::MakeImage(scene, s->freeBoxPanel, "FreeBoxMask", {300, 460},
                                   eng::Color{0.1f, 0.07f, 0.14f, 0.72f}, "", eng::Shape::RoundedRect);
    s->freeBoxMask->Get<eng::Image>()->cornerRadius = 0.08f;
    s->freeboxTimerText = ui::MakeLabel(scene, s->freeBoxMask, "FreeboxTimerText", "", 56, eng::Color::White(),
                                        eng::TextStyle::Outline, {280, 80});
    s->freeboxTimerText->outlineColor = ui::kInk;
    s->freeboxTimerText->owner->localPosition = {0, -160, 0};

    // Slot n is centred at -495 + 330n, so slots 0 to 3 lie at -495, -165, 165 and 495. The box
    // offers start at slot 1 because the free box holds slot 0.
    auto place = [&](const std::vector<ShopOffer>& list, eng::Object* page, int first, const char* prefix) {
        for (size_t i = 0; i < list.size(); ++i) {
            const int slot = first + static_cast<int>(i);
            auto* p = BuyPanel::Make(scene, page, prefix + std::to_string(i), {-495.0f + slot * 330.0f, 0}, adverts);
            p->itemID = list[i].itemID;
            p->cnt = list[i].cnt;
            p->priceType = list[i].priceType;
            p->price = list[i].price;
            p->okPanel = s->buyOkPanel;
            s->offers.push_back(p);
            // Kept in step with offers: SetText reads the name row of offer i from entry i here.
            s->offerNameRows.push_back(list[i].nameRow);
        }
    };
    place(boxOffers, s->shopList[1], 1, "BoxOffer");
    place(starOffers, s->shopList[2], 0, "StarOffer");
    // Up to four offers fit a page; more widen it and the page scrolls.
    const size_t widest = std::max(boxOffers.size() + 1, starOffers.size());
    // The extra one in the box count is the free box. Five box offers make six slots, 6 x 330 =
    // 1980 wide; the width is shared by all three pages.
    s->scrollRect->contentSize = {std::max(kPageWidth, widest * 330.0f + 0), kPageHeight};

    // Below the pages: the day shop's reset (tab 0) and the box contents (tab 1).
    auto reset = ui::MakeButton(
        scene, s, "DayShopResetBtn", {340, 100}, shopkit::kGreen, "ui/button_green",
        [s] {
            if (s->dayShop) s->dayShop->ResetBtnClick();
        },
        " ", 40);
    reset.object->localPosition = {0, -400, 0};
    reset.label->owner->localPosition = {30, 0, 0};
    reset.label->size = {240, 96};
    auto* adIcon = ui::MakeImage(scene, reset.object, "AdIcon", {64, 64}, shopkit::kRed, "ui/ad", eng::Shape::Circle);
    adIcon->localPosition = {-120, 0, 0};
    adIcon->Get<eng::Image>()->raycastTarget = false;
    s->dayShopResetBtn = reset.object;
    s->refreshText = reset.label;
    // The day shop was made before this button existed, so its parts are handed over here. Its
    // timerText and this screen's refreshText are one and the same label.
    s->dayShop->resetBtn = reset.object;
    s->dayShop->timerText = reset.label;
    // While the reset cools down its cover takes the button's touches.
    s->dayShop->maskObj = ui::MakeImage(scene, reset.object, "MaskObj", {340, 100}, eng::Color{0.1f, 0.07f, 0.14f, 0.6f},
                                        "", eng::Shape::RoundedRect);
    s->dayShop->newObj =
        ui::MakeImage(scene, reset.object, "NewObj", {36, 36}, shopkit::kRed, "ui/dot", eng::Shape::Circle);
    s->dayShop->newObj->localPosition = {160, 40, 0};
    s->dayShop->newObj->Get<eng::Image>()->raycastTarget = false;
    // The countdown reads over the cover.
    reset.label->owner->SetAsLastSibling();

    auto info = ui::MakeButton(
        scene, s, "RewardInfoBtn", {420, 100}, shopkit::kGold, "ui/button", [s] { s->RewardInfoPanelOpen(); }, " ",
        33);
    // The same place as the reset button: the two never meet, since one shows on tab 0 and the
    // other on tab 1.
    info.object->localPosition = {0, -400, 0};
    s->rewardInfoBtn = info.object;
    s->rewardinfoText = info.label;

    s->boxRewardInfoPanel = BoxRewardInfoPanel::Make(scene, s);
    // Made last, because OnEnable and OnDisable take a null warningPanel as the sign that the shop
    // is unfinished. It hangs under the shop's parent, so hiding the shop does not hide it.
    s->warningPanel = WarningPanel::Make(scene, parent);
    s->SetActive(false);
    return s;
}

// An unknown tab is ignored. The choice is kept in id, which Update reads and OnEnable uses to
// come back to the same tab.
void ShopPanel::ShopOpen(int tab) {
    if (tab < 0 || tab >= static_cast<int>(shopList.size())) return;
    id = tab;
    scrollRect->content = shopList[static_cast<size_t>(tab)];
    scrollRect->SetNormalizedPosition({0, 1});
    // Rows 4 to 6 name the tabs; SetText puts the same rows on the tab buttons.
    titleText->SetText(shopkit::Text(TextType::shop, tab + 4));
    dayShopResetBtn->SetActive(tab == 0 && adverts->Available());
    rewardInfoBtn->SetActive(tab == 1);
    for (size_t i = 0; i < shopList.size(); ++i) {
        const bool on = static_cast<int>(i) == tab;
        shopList[i]->SetActive(on);
        btns[i]->color = on ? eng::Color::White() : disColor;
        ui::SetPicture(GetScene(), *btns[i], on ? "ui/tab_active" : "ui/tab", on ? shopkit::kGold : disColor,
                       eng::Shape::RoundedRect);
        // Set once more after SetPicture, so an idle tab ends up dimmed whatever colour that call
        // left.
        if (!on) btns[i]->color = disColor;
    }
}

// Also brings both counters to the record, which stops a count-up in progress.
void ShopPanel::SetText() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    ShowMoney(0);
    ShowMoney(1);
    rewardinfoText->SetText(shopkit::Text(TextType::shop, 11));
    // The day shop writes its countdown into this same label, so this text is only a starting
    // value.
    refreshText->SetText(shopkit::Text(TextType::shop, 8));
    for (size_t t = 0; t < btnTexts.size(); ++t) btnTexts[t]->SetText(shopkit::Text(TextType::shop, static_cast<int>(t) + 4));
    freeBoxPanel->itemName = shopkit::Text(TextType::shop, 13);
    freeBoxPanel->Show(shopkit::Text(TextType::shop, 26));
    for (size_t i = 0; i < offers.size(); ++i) {
        offers[i]->itemName = shopkit::Text(TextType::shop, offerNameRows[i]);
        // Only money shows a count: 500 stars read "X500", while a box passes an empty line and
        // Show hides the label.
        const bool money = offers[i]->itemID == "star" || offers[i]->itemID == "dia";
        offers[i]->Show(offers[i]->itemName, money ? "X" + std::to_string(offers[i]->cnt) : "");
    }
}

// Here 0 is stars and 1 is diamonds, as in priceType. The running count-up is stopped first, or it
// would write over the number set here; shown_ then becomes the start of the next count-up.
void ShopPanel::ShowMoney(int which) {
    auto* gm = GameManager::Instance;
    if (!gm || (which != 0 && which != 1)) return;
    const auto idx = static_cast<size_t>(which);
    StopRoutine(countUps_[idx]);
    const int value = which == 0 ? gm->myInfo.star : gm->myInfo.diamond;
    shown_[idx] = value;
    (which == 0 ? starText : diaText)->SetText(std::to_string(value));
}

// Call it after the record has grown. It counts from shown_, so calling ShowMoney in between would
// leave nothing to count, while an interrupted count-up goes on from the number it had reached.
void ShopPanel::IncreaseMoney(int which) {
    if (which != 0 && which != 1) return;
    auto& handle = countUps_[static_cast<size_t>(which)];
    StopRoutine(handle);
    // A closed shop needs no count-up, since OnEnable shows the record's amounts through SetText.
    if (!IsActiveInHierarchy()) return;
    handle = StartRoutine(IncreaseMoneyCor(which));
}

eng::Routine ShopPanel::IncreaseMoneyCor(int which) {
    auto* gm = GameManager::Instance;
    if (!gm) co_return;
    eng::Label* label = which == 0 ? starText : diaText;
    const auto idx = static_cast<size_t>(which);
    // Counted in doubles, exact for every int, so the label ends on the record itself.
    const int target = which == 0 ? gm->myInfo.star : gm->myInfo.diamond;
    const double start = shown_[idx];
    // Twice the difference per second, so a count takes about half a second whatever the amount:
    // from 100 to 300 it runs at 400 a second.
    const double speed = (target - start) * 2;
    while (shown_[idx] < target) {
        label->SetText(std::to_string(static_cast<long long>(shown_[idx])));
        co_await eng::NextFrame();
        shown_[idx] += speed * GetScene().clock().unscaledDeltaTime;
    }
    // The last step may pass the target, so the exact value is set here. If the amount fell or
    // stayed equal, the loop is skipped and the label jumps straight to it.
    shown_[idx] = target;
    label->SetText(std::to_string(target));
}

void ShopPanel::xBtnClick() {
    shopkit::PlayButton();
    // Closed by hand because it is not a child of the shop.
    if (warningPanel) warningPanel->SetActive(false);
    SetActive(false);
}

void ShopPanel::BuyPanelClick() {
    shopkit::PlayButton();
    buyOkPanel->SetActive(true);
}

void ShopPanel::FreeBoxReward() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    // The next free box is due 600 seconds from now. The time goes into the record before GetItem,
    // so that the save made there includes it.
    gm->clock().freeBoxTime = gm->clock().currentTime.AddSeconds(10 * 60);
    gm->myInfo.freeboxTime = DateTimeToArr(gm->clock().freeBoxTime);
    buyOkPanel->SetPicture(shopkit::ItemPicture("free"));
    buyOkPanel->GetItem("free", 1);  // counts the box and saves, then opens it
}

void ShopPanel::RewardInfoPanelOpen() {
    shopkit::PlayButton();
    if (boxRewardInfoPanel) boxRewardInfoPanel->SetActive(true);
}

void ShopPanel::OnEnable() {
    if (!warningPanel) return;  // still being built
    GameManager::isStop = true;
    SetAsLastSibling();
    SetText();
    auto& tweens = GetScene().tweens();
    // The rays turn in opposite directions without end, so OnDisable has to kill both tweens;
    // otherwise a reopened shop would add new ones to those still running.
    rays1_ = tweens.Rotate(light1, rot, 0.2f).Relative().Loops(-1, eng::LoopType::Incremental);
    rays2_ = tweens.Rotate(light2, -rot, 0.2f).Relative().Loops(-1, eng::LoopType::Incremental);
    ShopOpen(id);
    // Run at once so that the free box's cover and countdown are right from the start, not left
    // over from the last visit.
    Update();
}

void ShopPanel::OnDisable() {
    if (!warningPanel) return;
    rays1_.Kill();
    rays2_.Kill();
    // A child panel keeps its own active flag when the shop is hidden, so one left open would
    // reappear with the shop.
    if (buyOkPanel->activeSelf()) buyOkPanel->SetActive(false);
    if (buyOkPanel->resultPanel->activeSelf()) buyOkPanel->resultPanel->SetActive(false);
    if (boxRewardInfoPanel->activeSelf()) boxRewardInfoPanel->SetActive(false);
    if (warningPanel->activeSelf()) warningPanel->SetActive(false);
    GameManager::isStop = false;
}

void ShopPanel::Update() {
    // Repeated here so that the flag holds even if something else cleared it while the shop is
    // open.
    GameManager::isStop = true;
    auto* gm = GameManager::Instance;
    if (!gm) return;
    // The free box and the reset need an advert; without an advert service they are not offered.
    const bool adverts = this->adverts->Available();
    freeBoxPanel->SetActive(adverts);
    dayShopResetBtn->SetActive(id == 0 && adverts);
    // Seconds still to wait; zero or less means the free box is ready.
    const double remaining = gm->clock().freeBoxTime.SecondsSince(gm->clock().currentTime);
    if (remaining <= 0) {
        freeboxTimerText->owner->SetActive(false);
        freeBoxMask->SetActive(false);
        // Follows the clock alone, so the mark BuyBtnClick set on the panel is lifted again if the
        // advert brought no reward.
        freeBoxPanel->isSell = 0;
        boxNewObj->SetActive(this->adverts->Available());
    } else {
        freeboxTimerText->owner->SetActive(true);
        // The fraction is cut off: 599.7 counts as 599, and during the last second the countdown
        // gets 0 while the cover is still on.
        freeboxTimerText->SetText(ShopRules::Countdown(static_cast<long long>(remaining)));
        freeBoxMask->SetActive(true);
        freeBoxPanel->isSell = 1;
        boxNewObj->SetActive(false);
    }
}

void ShopPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
