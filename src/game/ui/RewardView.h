// The pieces of the reward animations: the flying coins, stars and diamonds, the rising plus labels
// over the shop button, and the big announcement text.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng
class GameManager;

class RewardView : public eng::Object {
  public:
    std::vector<eng::Image*> flyObjs;    // the pieces of FlyProc
    std::vector<eng::Object*> starObjs;  // the stars of StarProc, each resting under its parent
    std::array<std::string, 3> moneySprites{"icon/cash", "icon/star", "icon/dia"};
    eng::Label* shopValueText = nullptr;  // "+amount" for stars and diamonds of FlyProc
    eng::Image* shopValueIcon = nullptr;  // the small currency icon beside it
    eng::Label* starValueText = nullptr;  // "+amount" for StarProc
    eng::Label* bigText = nullptr;        // the big announcement
    eng::Color bigTextOutline;            // its outline at full strength

    static constexpr int kFlyPieces = 10;
    static constexpr int kStarPieces = 10;

    // A flight under way: when another flight takes the shared pieces over, the older one is settled
    // at once so cash in flight is still credited.
    struct Flight {
        int remaining = 0;
        bool settled = false;
        std::function<void()> settle;
    };
    std::shared_ptr<Flight> flyFlight, starFlight;

    // Builds the pieces under the canvas. Landing points the main screen does not provide get anchors
    // of their own (shop button top right, cash counter top left).
    void Build(GameManager& gm);
};
