// ADGiftPanel: a gift paid by an advert — the gift carrier's gift (cash, stars or diamonds), the
// consolation gift after a lost stage, or a retry of a lost boss at 70 % of its hit points.
#pragma once

#include <array>
#include <string>

#include "engine/Math.h"
#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class ADRewardPanel;
class UFO;

class ADGiftPanel : public Panel {
  public:
    // Gift kinds: 0..2 the carrier's cash, stars or diamonds, 3 the consolation gift, 4 the boss retry.
    int id = 0;
    int cnt = 0;         // the amount offered
    int chargeType = 0;  // kind 3: its currency (0 cash, 1 stars, 2 diamonds), drawn when shown
    eng::Image* itemImage = nullptr;
    eng::Vec3 itemImagePos{0, 110, 0};
    std::array<std::string, 5> itemSprites{"icon/cash", "icon/star_pile", "icon/dia_pile", "icon/cash",
                                           "boss/none"};  // kind 4: the lost stage's boss
    eng::Label* titleText = nullptr;
    eng::Label* cntText = nullptr;
    eng::Label* retryText = nullptr;  // the boss retry: what its advert gives
    eng::Object* otherPanel = nullptr;  // the advert button, shown again whenever the panel closes
    eng::Button* adBtn = nullptr;
    UFO* ufo = nullptr;
    ADRewardPanel* rewardPanel = nullptr;

    static ADGiftPanel* Make(eng::Scene& scene, eng::Object* parent);

    // What kind `kind` offers (draws from `random` where the amount is random); chargeType for kind 3.
    struct Offer {
        int cnt = 0;
        int chargeType = 0;
        int titleRow = 11;
    };
    template <class Draw>
    static Offer OfferFor(int kind, int makeCash, Draw&& draw);

    // The advert button: the gift comes only once an advert was watched to the end.
    void AdBtnClick();
    // The advert's reward.
    void OkBtnClick();
    // The close cross: closes, and a carrier's gift goes with its carrier.
    void CloseBtnClick();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void HideUfo();
    eng::Label* adText_ = nullptr;
};

// `draw(a, b)` gives an int from a to b − 1.
template <class Draw>
ADGiftPanel::Offer ADGiftPanel::OfferFor(int kind, int makeCash, Draw&& draw) {
    auto times = [](int a, int b) {
        const long long v = static_cast<long long>(a) * b;
        return v > 2147483647LL ? 2147483647 : (v < 0 ? 0 : static_cast<int>(v));
    };
    Offer o;
    switch (kind) {
        case 0: o = {times(makeCash, 40), 0, 11}; break;
        case 1: o = {300 + 100 * draw(0, 3), 1, 12}; break;
        case 2: o = {draw(10, 21), 2, 13}; break;
        case 3: {
            o.chargeType = draw(0, 3);
            o.titleRow = 11 + o.chargeType;
            o.cnt = o.chargeType == 0 ? times(makeCash, 30) : o.chargeType == 1 ? 200 + 100 * draw(0, 3) : draw(10, 16);
            break;
        }
        default: o = {0, 0, 14}; break;
    }
    return o;
}
