// The game's own advert, shown when no network has one: a full-screen card promoting a sibling game
// (its picture from the cross-promotion, skipped once installed from there) or one of this game's
// boosts, with a countdown and a close button. It ends like a network advert:
// finished when the countdown runs out, skipped when closed early (or by the back key).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/ads/AdNetworks.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class HouseAd : public eng::Object {
  public:
    // What one card shows.
    struct Card {
        std::string picture;      // picture name (drawn as a shape in `color` without the art)
        eng::Color color;
        std::string title;        // a name, or empty to use the text row below
        int titleRow = -1;        // "other" row of the title when `title` is empty
        bool siblingGame = false; // a sibling game: the recommendation's caption under the title
        int sibling = -1;         // its id in the cross-promotion (picture and install counter)
    };
    std::vector<Card> cards;  // shown in turn
    int nextCard = 0;

    eng::Image* backdrop = nullptr;
    eng::Image* picture = nullptr;
    eng::Label* titleText = nullptr;
    eng::Label* captionText = nullptr;
    eng::Image* countFill = nullptr;
    eng::Label* countText = nullptr;
    eng::Object* closeBtn = nullptr;

    // The hidden card on `parent`; `siblingGames` are the names of the games it promotes first.
    static HouseAd* Make(eng::Scene& scene, eng::Object* parent, const std::vector<std::string>& siblingGames);

    // Shows the next card for `seconds` of real time; `onResult` is called once as it ends.
    void Show(float seconds, std::function<void(ads::ShowResult)> onResult);
    bool IsShowing() const { return activeSelf(); }
    // The close button (and the back key): ends the advert as skipped.
    void CloseBtnClick();
    float Remaining() const { return remaining_; }

    void Update() override;  // the countdown, on real time

  private:
    void End(ads::ShowResult result);
    void ShowCount();
    float seconds_ = 5;
    float remaining_ = 0;
    std::function<void(ads::ShowResult)> onResult_;
};
