// Cross-promotion and the store review: now and then, from stage 8 on, a panel recommends one of the
// two sibling games (each a limited number of times); the review panel asks for a review.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class FirstMoreGamePanel;

class MoreGame : public eng::Object {
  public:
    static inline MoreGame* Instance = nullptr;
    // Preference counters by sibling id: how often each was shown; kInstalled once installed.
    static constexpr std::array<const char*, 2> kCounterKeys = {"FirstQuince", "FirstMossharbor"};
    static constexpr int kInstalled = 99999;

    // Scene settings ("promo" in the scene settings).
    bool 시작 = false;   // the recommendation is on
    int 뜰확률 = 0;       // chance in percent: a draw 0..99 not above it shows the panel
    int 뜨는횟수 = 0;     // how often each sibling may be shown
    std::vector<std::string> AndroidURL;  // store pages by sibling id
    std::vector<std::string> WebURL;      // browser pages by sibling id ("" where a sibling has none)
    bool inBrowser = false;               // offer the browser pages instead of the store pages
    std::vector<std::string> gameSprites{"promo/0", "promo/1"};
    FirstMoreGamePanel* firstMoreGamePanel = nullptr;
    class ReviewPanel* reviewPanel = nullptr;  // the review request, opened from the developer tools

    // The singleton with its panel under `scene`'s canvas, reading its settings.
    static MoreGame* Make(eng::Scene& scene);
    // The sibling to show for the two counters, or -1: a uniform pick when both are below the limit,
    // else the one still below it. `coin` is a uniform draw of 0 or 1.
    int Choose(int quinceCnt, int mossharborCnt, int coin) const;
    // The page the install button opens for a sibling here, or "" when it has none (then it is not
    // offered): the store page, or in a browser the sibling's web page.
    std::string Link(int id) const;
    // The check of a scene start: from stage 8 on, with the chance, the panel for a sibling.
    void Check();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// The recommendation: the sibling's picture, a title and the install button.
class FirstMoreGamePanel : public Panel {
  public:
    eng::Label* titleText = nullptr;
    eng::Label* playgameText = nullptr;
    eng::Button* installBtn = nullptr;
    eng::Image* gameImage = nullptr;
    int id = 0;  // the sibling shown

    static FirstMoreGamePanel* Make(eng::Scene& scene, eng::Object* parent);
    // Never recommends this sibling again, opens its store page and closes.
    void InstallBtnClick();
    void Start() override;  // the first showing counts it
};

// The review request (opened from the developer tools).
class ReviewPanel : public Panel {
  public:
    eng::Label* titleText = nullptr;  // "other" row 19
    eng::Label* okText = nullptr;     // "other" row 20
    // The game's own store page (an https link, a setting).
    std::string reviewURL;

    static ReviewPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Opens the store page, remembers it under "review" and closes a second later (real time).
    void ReviewBtnClick();
    void OnEnable() override;
};
