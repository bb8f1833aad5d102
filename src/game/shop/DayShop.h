// The day shop, tab 0 of the shop: the gift and three card offers of the day, each taken once, and
// the reset by advert with its five-minute cover.
#pragma once

#include <vector>

#include "engine/Object.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class BuyOkPanel;
class BuyPanel;
struct ShopAdverts;

class DayShop : public eng::Object {
  public:
    std::vector<BuyPanel*> buyPanels;       // offers 0..3 (0 the gift)
    std::vector<eng::Object*> lockImages;   // the sold cover of each offer
    eng::Object* resetBtn = nullptr;        // the reset button (on the shop, shown on this tab)
    eng::Object* maskObj = nullptr;         // covers the reset button while it cools down
    eng::Object* newObj = nullptr;          // the reset button's new mark
    eng::Label* timerText = nullptr;        // the reset countdown, or "Refresh" when ready
    const ShopAdverts* adverts = nullptr;   // the shop's advert service

    // Builds the four offers on `page`, which the shop shows as its tab 0.
    static DayShop* Make(eng::Scene& scene, eng::Object* page, BuyOkPanel* okPanel, const ShopAdverts& adverts);
    // Copies the record's offers into the panels.
    void SetItem();
    // Sold covers from the panels.
    void SetLockImage();
    void ResetBtnClick();
    // The reset advert's reward: new offers, and the reset cools down for five minutes.
    void SetNewItem();

    void OnEnable() override;
    void Update() override;
};
