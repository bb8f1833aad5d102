// The main screen's interface: the currency counters, the settings button, the collection, shop,
// chapter and background buttons, the four boost buttons, and the background picture.
#pragma once

#include <array>

#include "engine/Object.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
class Sprite;
}  // namespace eng

struct MyInfo;
class GameManager;
class UISafeArea;
namespace ui {
class FittedAnchor;
}

class MainScreen : public eng::Object {
  public:
    eng::Label* cashText = nullptr;
    eng::Label* starText = nullptr;
    eng::Label* diamondText = nullptr;
    eng::Button* settingBtn = nullptr;
    eng::Button* catBtn = nullptr;
    eng::Button* shopBtn = nullptr;
    eng::Button* chapterBtn = nullptr;
    eng::Button* bgBtn = nullptr;
    std::array<eng::Button*, 4> boostBtns{};
    std::array<eng::Label*, 4> boostTexts{};
    eng::Sprite* background = nullptr;
    // Labels that take their text from the text table, refreshed on every language load.
    eng::Label* settingText = nullptr;
    eng::Label* catText = nullptr;
    eng::Label* shopText = nullptr;
    eng::Label* chapterText = nullptr;
    eng::Label* bgText = nullptr;
    // Whether the boosts' captions stand left of their buttons (wide phones) rather than under them.
    bool boostCaptionsBeside = false;

    // Builds the interface on the canvas (every piece anchored to its screen edge) and the background in
    // the world. The buttons call the game manager's handlers.
    static MainScreen* Make(eng::Scene& scene);
    // Cash, stars and diamonds in the money form.
    void SetCounters(const MyInfo& info);
    // Button labels from the text table.
    void SetTexts();
    // A boost's time display over its button (its fill and its time left, made by the boosts), laid
    // out with the button in every arrangement.
    void AddBoostTimer(int id, eng::Image* fill, eng::Label* timer);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;  // keeps the background over the whole view

  private:
    // Places the boosts' column and its captions for this screen's width.
    void ArrangeBoosts();
    int textSubscription_ = 0;
    ui::FittedAnchor* bottomRow_ = nullptr;     // the collection button's anchor: the row's arrangement
    std::array<UISafeArea*, 4> boostRoots_{};  // the boost buttons' anchors
    std::array<eng::Image*, 4> boostFills_{};   // the boosts' time displays (AddBoostTimer)
    std::array<eng::Label*, 4> boostTimers_{};
    // What the boosts were last arranged for: the bottom row's arrangement, the caption box, and the
    // screen and view the room left of the column was worked out for.
    struct BoostsView {
        int w = 0, h = 0;
        float ortho = 0, x = 0, canvasW = 0, safeRight = 0;
        bool operator==(const BoostsView&) const = default;
    };
    bool boostsArranged_ = false, boostsWide_ = false;
    float boostsBox_ = 0, boostsRoom_ = 0;
    BoostsView boostsView_{};
};
