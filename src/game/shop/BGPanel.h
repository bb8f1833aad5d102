// The background view: the six main-screen backgrounds with a lock over those not owned, buying one
// (BGBuyPanel) and choosing one, which the preference "BG" keeps.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class BGBuyPanel;
class BGPanel;

// One background of the view.
class BGSelectPanel : public eng::Object {
  public:
    int id = 0;
    int price = 0;
    int priceType = 0;  // 0 stars, 1 diamonds
    BGPanel* panel = nullptr;
    eng::Button* btn = nullptr;     // use
    eng::Image* btnImage = nullptr;
    eng::Button* buyBtn = nullptr;  // on the lock cover
    eng::Label* nameText = nullptr;
    eng::Label* okText = nullptr;   // the use button's label
    eng::Label* priceText = nullptr;
    eng::Image* priceImage = nullptr;
    eng::Image* preview = nullptr;
    eng::Object* lockObj = nullptr;  // covers the entry (and its use button) while not owned
    BGBuyPanel* bGBuyPanel = nullptr;

    // The lock cover is shown exactly when `owned` is 0.
    void SetInfo(int owned);
    void BtnClick();     // use this background
    void BuyBtnClick();  // opens the purchase panel
    void OnEnable() override;
};

// The purchase of one background.
class BGBuyPanel : public Panel {
  public:
    BGSelectPanel* bGSelectPanel = nullptr;
    int id = 0;
    int price = 0;
    int priceType = 0;
    eng::Label* titleText = nullptr;
    eng::Label* priceText = nullptr;
    eng::Label* buyText = nullptr;
    eng::Image* priceImage = nullptr;
    eng::Image* itemImage = nullptr;

    static BGBuyPanel* Make(eng::Scene& scene, eng::Object* parent);
    void SetInfo(BGSelectPanel* entry);
    // Pays and owns the background, or shows the warning of the missing currency (the panel stays).
    void BuyBtnClick();
    void OnEnable() override;
};

class BGPanel : public eng::Object {
  public:
    std::vector<BGSelectPanel*> bGSelectPanels;  // by id
    eng::Label* titleText = nullptr;
    eng::Label* diaText = nullptr;
    eng::Label* starText = nullptr;
    eng::Object* outlineObj = nullptr;  // marks the chosen background
    BGBuyPanel* bGBuyPanel = nullptr;
    eng::Image* background = nullptr;   // the screen's back, showing the chosen background

    // Builds the hidden view with one entry per background of the scene settings.
    static BGPanel* Make(eng::Scene& scene, eng::Object* parent, const std::vector<int>& prices,
                         const std::vector<int>& priceTypes);
    void CheckBG();     // lock covers from the record
    void SetOutLine();  // the frame and the use labels from preference "BG"
    void SetMoney();    // the diamond and star labels
    void xBtnClick();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // holds the game paused while shown
};
