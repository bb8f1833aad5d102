// The kind change: the four positions of the line-up, of which those the wanted kind may take are
// offered (a kind of the same element, when one is deployed, else any), and the position button
// that makes the change.
#pragma once

#include <array>

#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class CardDescPanel;
class CatPanel;

class ChangePos : public eng::Object {
  public:
    int id = -1;        // the kind deployed at this position
    int selectid = -1;  // the wanted kind
    int posid = 0;      // the position 0..3
    bool changeable = false;
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    CatPanel* catPanel = nullptr;
    class CatChangePanel* changePanel = nullptr;
    void Change();  // the position button
};

class CatChangePanel : public Panel {
  public:
    int id = 0;  // the kind the player wants to deploy
    std::array<ChangePos*, 4> useCats{};
    eng::Image* selectCat = nullptr;
    CardDescPanel* descPanel = nullptr;
    CatPanel* catPanel = nullptr;
    eng::Label *titleText = nullptr, *descText = nullptr;

    static CatChangePanel* Make(eng::Scene& scene, eng::Object* parent);
    // True when some deployed kind has the wanted kind's element.
    bool CheckType() const;
    // Which positions the wanted kind may take, by the line-up and the same-element rule.
    static std::array<bool, 4> AllowedPositions(const std::vector<int>& selectCats, int wanted);
    void OnEnable() override;
    void OnDisable() override;
};
