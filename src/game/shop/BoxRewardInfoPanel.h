// The box contents list opened from the shop's box tab: for each box bought in the shop, the chance
// that a rolled draw is a cat of each rarity.
#pragma once

#include <vector>

#include "game/ui/Panel.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class BoxRewardInfoPanel : public Panel {
  public:
    eng::Label* titleText = nullptr;
    eng::Label* boxText = nullptr;
    std::vector<eng::Label*> boxTexts;     // the boxes' names ("shop" rows 13..16)
    std::vector<eng::Label*> rarityTexts;  // the column heads ("upgrade" rows 29..32)

    static BoxRewardInfoPanel* Make(eng::Scene& scene, eng::Object* parent);
    void OnEnable() override;
};
