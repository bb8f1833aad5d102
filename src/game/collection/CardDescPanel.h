// The card description panel: one instance for cat cards (stats and skill rows in the kind's own
// format, the use button), one for upgrade cards (their value). Both carry the level, the copies
// toward the next level, the level-up with stars and copies or the diamond top-up, and selling.
#pragma once

#include <array>
#include <functional>

#include "game/collection/CardRules.h"
#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

struct CardData;
class CatPanel;

class CardDescPanel : public Panel {
  public:
    bool forUpgrades = false;  // the upgrade card instance
    int id = 0;                // the card shown
    CardData* data = nullptr;
    bool nothave = false;      // the card is not owned
    // The last price worked out (SetCost).
    int starCost = 0, starX = 0, cardX = 0, diaCost = 0;

    CatPanel* catPanel = nullptr;
    std::function<void(int)> showWarning;  // a warning pop-up (the shop's, given at Make)
    eng::Image* itemImage = nullptr;
    eng::Image* outLineImage = nullptr;
    eng::Image* rarityImage = nullptr;
    eng::Image* elementMark = nullptr;  // the element's emblem at the card's top right (cat cards)
    eng::Image* progressImage = nullptr;
    eng::Object* upArrowImage = nullptr;
    eng::Object* maxlevelObj = nullptr;
    eng::Object* alreadyUseObj = nullptr;
    eng::Object* catCase = nullptr;    // the stat block of cat cards
    eng::Object* skill2Obj = nullptr;  // the second skill row
    eng::Object* percentObj = nullptr; // the value frame of upgrade cards
    std::array<eng::Image*, 5> descOutLineImages{};  // damage, speed, range, skill 1, skill 2
    eng::Label *levelText = nullptr, *progressText = nullptr, *nameText = nullptr, *descText = nullptr;
    eng::Label *damageText = nullptr, *speedText = nullptr, *rangeText = nullptr;
    eng::Label *damageCaption = nullptr, *speedCaption = nullptr, *rangeCaption = nullptr;
    eng::Label *skillText = nullptr, *skillValueText = nullptr, *skill2Text = nullptr, *skillValue2Text = nullptr;
    eng::Label *percentText = nullptr, *percentCaption = nullptr, *rarityText = nullptr;
    eng::Label *starCostText = nullptr, *diaCostText = nullptr;
    eng::Object *notEnoughStarObj = nullptr, *notEnoughCardObj = nullptr;
    eng::Label *notEnoughStarText = nullptr, *notEnoughCardText = nullptr;
    eng::Button *levelUpBtn = nullptr, *sellBtn = nullptr, *useBtn = nullptr;
    eng::Label *levelUpText = nullptr, *sellText = nullptr, *useText = nullptr, *alreadyUseText = nullptr;

    static CardDescPanel* Make(eng::Scene& scene, eng::Object* parent, bool forUpgrades,
                               std::function<void(int)> showWarning);

    void SetInfo();   // the whole card view
    void SetCost();   // the price of the next level and what is short
    void LevelUpBtnClick();     // stars and copies, or the diamond level-up panel when short
    void DiaLevelUpBtnClick();  // the shortfall in diamonds
    void LevelUp();             // one level (paid), its effects, the result panel
    void SellBtnClick();
    void UseBtnClick();         // the kind change panel
    void CheckUseBtn();         // which of level-up, use and the in-use mark show
    void ShowSellBtn();         // the sell button follows the spare-copy rule

    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowLevelBlock();
    eng::Routine ArrowCor();
};
