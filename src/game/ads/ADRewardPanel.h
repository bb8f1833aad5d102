// ADRewardPanel: the five-advert bonus widget inside the boost panel and the advert gift panel. Every
// boost or gift advert counts one; five can be exchanged for 30 diamonds.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class ADRewardPanel : public eng::Object {
  public:
    static constexpr int kAdverts = 5;    // adverts per bonus
    static constexpr int kDiamonds = 30;  // the bonus

    eng::Label* cntText = nullptr;       // "adCnt/5"
    eng::Image* fillImage = nullptr;     // adCnt × 0.2
    eng::Image* btnMaskImage = nullptr;  // covers the claim button while fewer than five are banked
    eng::Label* titleText = nullptr;
    eng::Label* getText = nullptr;

    static ADRewardPanel* Make(eng::Scene& scene, eng::Object* parent, eng::Vec2 position);

    // The count and the fill (tweened over 0.5 s).
    void SetADfillImage();
    // The claim: with five adverts banked and no reward flight under way, 30 diamonds fly home.
    void GetReward();

    void OnEnable() override;
    void Update() override;  // the cover while fewer than five are banked
};
