// The announcement of a newly deployed kind: its picture in its element's frame, rarity and element,
// name and what its element does. Showing it grants one copy of the kind's card.
#pragma once

#include "game/ui/Panel.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class NewCatPanel : public Panel {
  public:
    int id = 0;  // the kind announced
    eng::Image* catImage = nullptr;
    eng::Image* outlineImage = nullptr;
    eng::Image* rarityImage = nullptr;
    eng::Image* elementImage = nullptr;
    eng::Label* titleText = nullptr;
    eng::Label* nameText = nullptr;
    eng::Label* descText = nullptr;
    eng::Label* rarityText = nullptr;
    eng::Label* okText = nullptr;

    static NewCatPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Announces kind `id` (a cat card) and grants one copy of its card, then shows the panel.
    void SetInfo(int id);
    void OnEnable() override;

  private:
    void ShowWhenBoxesAreOpen();
};
