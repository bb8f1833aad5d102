// The shop: a full screen with three tabs (0 the day shop, 1 boxes, 2 stars), the offers on them
// (BuyPanel), the free box every ten minutes for an advert, the count-up of its money labels and the
// new-item marks of the main screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/shop/ShopAdverts.h"
#include "engine/Tweens.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
class ScrollView;
}  // namespace eng

class BoxRewardInfoPanel;
class BuyOkPanel;
class DayShop;
class GameManager;
class WarningPanel;

// An offer of the box or star tab, as the scene settings give it.
struct ShopOffer {
    std::string itemID;  // "gold", "diamond", "legend" or "star"
    int cnt = 1;
    int priceType = 1;   // 0 stars, 1 diamonds
    int price = 0;
    int nameRow = 13;    // its name: the "shop" text row
};

// One offer of a shop page.
class BuyPanel : public eng::Object {
  public:
    std::string itemID;  // "star", "dia", "free", "gold", "diamond", "legend" or a card id in decimal
    int cnt = 0;         // amount or copies
    int priceType = 0;   // 0 stars, 1 diamonds
    int price = 0;
    int isSell = 0;      // 1 while it cannot be taken (sold, or cooling down)
    bool isDay = false;  // a day-shop offer or the free box
    int dayid = 0;       // its entry in MyInfo::dayShopDatas (0..3 the day shop, 4 the free box)
    std::string itemName;  // the name the confirmation shows
    eng::Image* itemImage = nullptr;
    eng::Label* itemNameText = nullptr;
    eng::Label* itemCntText = nullptr;  // "X" + amount under the picture of a star offer
    eng::Label* itemPriceText = nullptr;
    eng::Image* priceImage = nullptr;
    eng::Button* buyBtn = nullptr;
    eng::Button* adBtn = nullptr;  // the gift's double-by-advert button
    BuyOkPanel* okPanel = nullptr;
    const ShopAdverts* adverts = nullptr;  // the shop's advert service

    // An offer card under `parent` at `pos`.
    static BuyPanel* Make(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 pos,
                          const ShopAdverts& adverts);
    // Shows the item's picture, name line, amount line (hidden when empty) and price.
    void Show(const std::string& nameLine, const std::string& cntLine = "");
    void BuyBtnClick();
    void AdBtnClick();
};

class ShopPanel : public eng::Object {
  public:
    static inline ShopPanel* Instance = nullptr;  // set when the shop is made

    eng::Label* starText = nullptr;
    eng::Label* diaText = nullptr;
    eng::Image* background = nullptr;    // the screen's back, showing the chosen background
    std::vector<eng::Object*> shopList;  // the tab pages
    std::vector<eng::Image*> btns;       // the tab buttons' pictures, in the same order
    std::vector<eng::Label*> btnTexts;
    eng::ScrollView* scrollRect = nullptr;
    int id = 0;  // the current tab
    eng::Label* titleText = nullptr;
    eng::Label* refreshText = nullptr;
    eng::Label* freeText = nullptr;
    eng::Label* rewardinfoText = nullptr;
    std::vector<eng::Label*> itemNameTexts;  // names of the box and star offers ("shop" row 13 + i)
    eng::Object* dayShopResetBtn = nullptr;  // tab 0 only
    eng::Object* rewardInfoBtn = nullptr;    // tab 1 only
    BuyPanel* freeBoxPanel = nullptr;
    eng::Object* freeBoxMask = nullptr;
    eng::Label* freeboxTimerText = nullptr;
    eng::Object* boxNewObj = nullptr;
    BuyOkPanel* buyOkPanel = nullptr;
    WarningPanel* warningPanel = nullptr;
    BoxRewardInfoPanel* boxRewardInfoPanel = nullptr;  // the box tab's contents list
    DayShop* dayShop = nullptr;
    std::vector<BuyPanel*> offers;  // the box and star offers, in page order
    std::vector<int> offerNameRows; // their names' "shop" rows
    eng::Color disColor{0.62f, 0.58f, 0.55f, 1};
    eng::Object* light1 = nullptr;
    eng::Object* light2 = nullptr;
    float rot = 12;  // degrees the rays turn every 0.2 s

    const ShopAdverts* adverts = nullptr;  // the shop's advert service

    // Builds the hidden shop with the offers of the scene settings.
    static ShopPanel* Make(eng::Scene& scene, eng::Object* parent, const std::vector<ShopOffer>& boxOffers,
                           const std::vector<ShopOffer>& starOffers, const ShopAdverts& adverts);
    // Switches to tab `tab`.
    void ShopOpen(int tab);
    // Counts the star (0) or diamond (1) label up to the record's value in about half a second.
    void IncreaseMoney(int which);
    // Shows the record's stars (0) or diamonds (1) at once.
    void ShowMoney(int which);
    void SetText();
    void xBtnClick();
    void BuyPanelClick();
    void RewardInfoPanelOpen();
    // The free box's advert reward: it cools down for ten minutes and the box is handed over, both in
    // the record at once (the box waits in its counter until opened), then the box panel opens it.
    void FreeBoxReward();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    eng::Routine IncreaseMoneyCor(int which);
    std::array<eng::RoutineHandle, 2> countUps_;
    std::array<double, 2> shown_{0, 0};  // the numbers the star and diamond labels show
    eng::TweenHandle rays1_, rays2_;
};
