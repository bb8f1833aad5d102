// The stage pieces of the main screen: the five-stage row, the reward gauge, the boss-fight button
// with its signs and pulsing glow, the full-screen fail flash and the anchors of the clear effect.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"

namespace eng {
class Image;
class Label;
}  // namespace eng
class StageFlow;
class StageDesc;

class StageView : public eng::Object {
  public:
    // ---- reward gauge: index 0 star gauge, 1 boss-box gauge, 2 chapter-box gauge
    eng::Image* chapterRewardImage = nullptr;  // the fill
    eng::Image* rewardBackImage = nullptr;     // its frame
    eng::Label* rewardText = nullptr;          // names the stage where the next reward falls
    std::array<std::string, 3> rewardSprites{"gauge/back/0", "gauge/back/1", "gauge/back/2"};
    std::array<std::string, 3> rewardFillSprites{"gauge/fill/0", "gauge/fill/1", "gauge/fill/2"};
    eng::TweenHandle gaugeTween;

    // ---- boss fight
    eng::Object* bossFightBtn = nullptr;
    eng::Object* bossFightSignKorean = nullptr;
    eng::Object* bossFightSignEnglish = nullptr;
    eng::Image* bosslightImage = nullptr;

    // ---- failure
    eng::Image* stageFailImage = nullptr;
    eng::TweenHandle failFlash;
    // The line that says the stage is lost and why, under the stage row, above the offers a failure
    // may open in the middle of the screen.
    eng::Object* lostLine = nullptr;
    eng::Label* lostText = nullptr;
    eng::TweenHandle lostFade;
    static constexpr float kLostShownSeconds = 4.0f;

    // ---- clear effect anchors (world positions)
    std::vector<eng::Vec3> clearEffectPos;

    // Icon pictures by element for ordinary stages and for the boss stage.
    std::array<std::string, 7> stageDescSprites{};
    std::array<std::string, 7> bossStageDescSprites{};

    // Builds every piece under the canvas and hands the five icons to the game manager.
    void Build(StageFlow& stages);
    // The gauge's frame and fill pictures of kind `index` (0 star, 1 boss box, 2 chapter box).
    void SetGaugePictures(int index);
    // Fill of the gauge (at once).
    void SetGaugeFill(float fill);
    // The fail flash: full alpha, fading out over a second (restarted if it is still fading).
    void ShowFailFlash();
    // Shows the lost line with `line` for kLostShownSeconds, then fades it out (a newer one replaces it).
    void ShowLostLine(const std::string& line);
    // Shows or hides the boss-fight button and its glow; hiding stops the glow's pulse.
    void ShowBossFight(StageFlow& stages, bool shown);

    static const char* ElementName(int element);
};
