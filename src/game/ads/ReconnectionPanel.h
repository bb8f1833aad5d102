// The reconnection panel: the offline bonus offered on return, taken as it is or doubled by an advert.
#pragma once

#include <array>
#include <string>

#include "game/ui/Panel.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class Rewards;

class ReconnectionPanel : public Panel {
  public:
    int id = 0;   // the currency: 0 cash, 1 stars, 2 diamonds (set by the clock)
    int cnt = 0;  // the amount
    eng::Image* itemImage = nullptr;
    std::array<std::string, 3> itemSprites{"icon/cash", "icon/star_pile", "icon/dia_pile"};
    eng::Label* cntText = nullptr;
    eng::Label* titleText = nullptr;
    eng::Label* okText = nullptr;
    eng::Label* adText = nullptr;
    eng::Button* getBtn = nullptr;
    eng::Button* adBtn = nullptr;

    // The hidden, armed panel under `parent`; the bonus flies home through `rewards`.
    static ReconnectionPanel* Make(eng::Scene& scene, eng::Object* parent, Rewards& rewards);

    // The take button: the single bonus flies home (the button also closes the panel).
    void GetBtnClick();
    // The advert button: after the advert, twice the bonus, and the panel closes.
    void AdBtnClick();
    void AdReward();

    void OnEnable() override;
    void Update() override;  // picture and amount follow id and cnt

  private:
    void ShowOffer();
    Rewards* rewards_ = nullptr;
    int shownId_ = -1;
    int shownCnt_ = -1;
};
