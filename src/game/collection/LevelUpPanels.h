// The small panels of levelling and selling a card: selling spare copies with a slider, the diamond
// level-up confirmation, and the level-up result.
#pragma once

#include <string>

#include "game/ui/Panel.h"
#include "game/ui/UiKit.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

struct CardData;
class CardDescPanel;
class CatPanel;

class SellPanel : public Panel {
  public:
    CardData* data = nullptr;
    CardDescPanel* descPanel = nullptr;
    CatPanel* catPanel = nullptr;
    int cnt = 0;        // copies chosen
    int unitPrice = 0;  // stars per copy
    int price = 0;
    float value = 0;    // the slider, 0..1
    eng::Image* itemImage = nullptr;
    eng::Label *nameText = nullptr, *cntText = nullptr, *priceText = nullptr, *sellText = nullptr;
    ui::SliderParts slider;

    static SellPanel* Make(eng::Scene& scene, eng::Object* parent);
    void SetInfo(CardDescPanel* descPanel, CardData* data, const std::string& picture, const std::string& name);
    void MinusBtnClick();
    void PlusBtnClick();
    void SellBtnClick();
    void SetValue(float v);
    int Sellable() const;  // copies that can be sold now
    void Update() override;  // the count and price follow the slider
};

class DiaLevelupPanel : public Panel {
  public:
    CardDescPanel* descPanel = nullptr;  // the card it levels
    CatPanel* catPanel = nullptr;
    eng::Label *titleText = nullptr, *descText = nullptr, *starCostText = nullptr, *diaCostText = nullptr;
    eng::Label* okText = nullptr;

    static DiaLevelupPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Shows the prices of `desc`'s next level.
    void Show(CardDescPanel* desc);
    void OnEnable() override;
};

class LevelupResultPanel : public Panel {
  public:
    eng::Image* itemImage = nullptr;
    eng::Image* lightImage = nullptr;  // turns while shown
    eng::Label *levelText = nullptr, *okText = nullptr;
    float rotStep = -12;  // degrees every 0.2 s

    static LevelupResultPanel* Make(eng::Scene& scene, eng::Object* parent);
    void SetInfo(const std::string& picture, int level);
    void OnEnable() override;
    void OnDisable() override;
};
