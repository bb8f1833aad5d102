// The collection: a full-screen strip of the 28 cards in seven sections (the upgrade cards, then
// each element's four kinds) with a tab per section, new-card badges, frames on the deployed kinds,
// covers over the elements a first run has not reached, and the panels a card opens.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
class ScrollView;
}  // namespace eng

struct CardData;
class CardDescPanel;
class CatChangePanel;
class DiaLevelupPanel;
class LevelupResultPanel;
class SellPanel;

// One card of the strip.
class CardPanel : public eng::Object {
  public:
    int id = 0;
    CardData* data = nullptr;
    eng::Image *itemImage = nullptr, *backImage = nullptr, *fillImage = nullptr;
    eng::Image* elementMark = nullptr;  // the element's emblem at the top right (cat cards only)
    eng::Object *upArrowImage = nullptr, *maskImage = nullptr;
    eng::Label *levelText = nullptr, *cntText = nullptr;
    void SetInfo();
    void Update() override;  // follows the card every frame while shown
};

// What the collection screen asks of the shop above it; the hub fills these when it builds the screen.
struct CollectionShopLinks {
    std::function<void()> openStarShop;    // the shop, open on its stars tab
    std::function<void(int)> showWarning;  // a warning pop-up (1: not enough diamonds)
};

class CatPanel : public eng::Object {
  public:
    static constexpr int kSectionCnt = 7;
    eng::Label *starText = nullptr, *diaText = nullptr, *titleText = nullptr;
    CardDescPanel* descPanel = nullptr;      // cat cards
    CardDescPanel* itemdescPanel = nullptr;  // upgrade cards
    SellPanel* sellPanel = nullptr;
    DiaLevelupPanel* diaLevelupPanel = nullptr;
    LevelupResultPanel* levelupResultPanel = nullptr;
    CatChangePanel* catChangePanel = nullptr;
    std::vector<CardPanel*> cardPanels;        // strip order
    std::array<eng::Object*, 4> focusImages{};  // frames over deployed kinds
    std::array<eng::Button*, kSectionCnt> btnList{};
    std::array<eng::Label*, kSectionCnt> newTexts{};
    std::array<eng::Label*, kSectionCnt> tabTexts{};
    eng::ScrollView* Scroll = nullptr;
    eng::Object *lock201 = nullptr, *lock301 = nullptr;
    eng::Label *text201 = nullptr, *text301 = nullptr;
    eng::Image* flashImage = nullptr;
    eng::Button* xBtn = nullptr;
    int section = 0;  // the section in view

    CollectionShopLinks shopLinks;

    static CatPanel* Make(eng::Scene& scene, eng::Object* parent, CollectionShopLinks shopLinks);
    // The section in view at strip position p (0 left end, 1 right end).
    static int SectionAt(float p);
    void ShowCardDescPanel(int id);
    void ShowItemDescPanel(int id);
    void ContentXMove(int k);   // a tab: scrolls to section k
    void SetBtnColorSet(int k); // tab k lit, its new count cleared
    void SetOutLine();
    void SetText();
    void SetNewText();
    void StarBtnClick();
    void xBtnClick();
    void DiaLevelUpBtnClick();  // the diamond panel's confirm: to the description panel shown
    void IncreaseMoney(int which);
    void Flash();               // the level-up flash

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    eng::Routine IncreaseMoneyCor(int which);
    eng::RoutineHandle countUp_[2];
    double shown_[2] = {0, 0};
    bool armed_ = false;
};
