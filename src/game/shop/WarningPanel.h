// The warning pop-up: not enough stars (0), not enough diamonds (1), no advert available (2), and the
// hint after a stage failed three times in a row after a rebirth (3), whose button opens the collection.
#pragma once

#include "game/ui/Panel.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class Collection;

class WarningPanel : public Panel {
  public:
    static inline WarningPanel* Instance = nullptr;  // the scene's warning, set when it is made

    eng::Label* descText = nullptr;
    eng::Label* btnText = nullptr;
    static constexpr int kCrowdHint = 3;
    int id = -1;  // the warning shown
    Collection* collection = nullptr;  // the crowd hint opens its screen (set by the shop's build)

    static WarningPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Shows warning `id` with its message and button (an unknown id shows the panel unchanged).
    void SetInfo(int id);
    // The button: the stars warning opens the shop on its stars tab, the crowd hint the collection;
    // then the warning hides.
    void BuyBtnClick();
    void OnDestroy() override;
};
