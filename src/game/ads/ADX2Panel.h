// ADX2Panel: the day shop's gift taken as it is, or doubled by an advert.
#pragma once

#include <string>

#include "game/ui/Panel.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class BuyPanel;
class BuyOkPanel;

class ADX2Panel : public Panel {
  public:
    static inline ADX2Panel* Instance = nullptr;  // set when it is made

    BuyPanel* buyPanel = nullptr;   // the offer it belongs to
    BuyOkPanel* okPanel = nullptr;  // hands the items out
    eng::Label* cntText = nullptr;  // "X" + the amount
    eng::Image* itemImage = nullptr;
    eng::Label* okText = nullptr;
    std::string itemPicture;  // the offer's picture, handed to the confirmation

    static ADX2Panel* Make(eng::Scene& scene, eng::Object* parent);

    // Opens for `offer`, showing its picture.
    void Open(BuyPanel* offer, BuyOkPanel* ok, const std::string& picture);
    // The offer as it is.
    void BuyBtnClick();
    // Twice the offer after an advert; the panel hides at once.
    void ADBuyBtnClick();
    void ADBuy();

    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Grant(int cnt);
};
