// The purchase confirmation (BuyOkPanel): the item, its price and the buy button, which pays and
// grants together; and the result pop-up that shows what a purchase or a gift gave.
#pragma once

#include <string>

#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class BuyPanel;

// What a purchase or a gift gave: its picture, "X" + count and its name.
class PurchaseResultPanel : public Panel {
  public:
    eng::Image* itemImage = nullptr;
    eng::Label* cntText = nullptr;
    eng::Label* nameText = nullptr;
    eng::Label* okText = nullptr;

    static PurchaseResultPanel* Make(eng::Scene& scene, eng::Object* parent);
    void Show(const std::string& picture, eng::Vec3 pictureScale, int cnt, const std::string& name);
    void OnEnable() override;
};

class BuyOkPanel : public Panel {
  public:
    eng::Image* itemImage = nullptr;
    eng::Image* priceImage = nullptr;
    eng::Image* flashImage = nullptr;
    eng::Label* itemCntText = nullptr;
    eng::Label* priceText = nullptr;
    eng::Label* nameText = nullptr;
    eng::Label* titleText = nullptr;
    eng::Label* buyText = nullptr;
    eng::Button* buyBtn = nullptr;  // takes one purchase per showing of the panel
    PurchaseResultPanel* resultPanel = nullptr;
    BuyPanel* buyPanel = nullptr;  // the day-shop offer being bought, or none
    // The pending purchase.
    std::string itemID;
    std::string itemName;
    int itemCnt = 0;
    int priceType = 0;
    int price = 0;

    static BuyOkPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Shows the confirmation for `cnt` of `id` at `price` in `type`.
    void SetInfo(const std::string& picture, const std::string& id, int cnt, int type, int cost,
                 const std::string& name);
    // Takes the picture of an offer without showing the confirmation (gifts and advert rewards).
    void SetPicture(const std::string& picture);
    // Confirms: pays and grants together, or shows the warning of the missing currency (nothing paid).
    void BuyBtnClick();
    // Grants `cnt` of `itemid` (a gift or an advert's reward) and shows it.
    void GetItem(const std::string& itemid, int cnt);

    void OnEnable() override;

  private:
    // Shows what was granted: the result pop-up and count-up for money and cards, the box panel for
    // a box.
    void ShowGranted(const std::string& itemid, int cnt, bool wasNew);
    void Flash();
    std::string picture_;
};
