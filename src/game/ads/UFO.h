// UFO: the gift carrier. Now and then, after a kill from stage 6 on, it flies in over the battlefield,
// hovers, drops a gift with a rainbow, and flies off; the gift waits 180 s of game time for a tap,
// which opens the advert gift panel.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {
class Image;
class Scene;
}  // namespace eng

class ADGiftPanel;

class UFO : public eng::Object {
  public:
    static constexpr float kGiftSeconds = 180;  // how long a landed gift waits (game time)

    eng::Object* carrier = nullptr;     // the flying carrier
    eng::Object* giftBtn = nullptr;     // the gift's button (it answers only once the gift has landed)
    eng::Image* rainbowImage = nullptr;
    eng::Image* sunShineImage = nullptr;
    ADGiftPanel* adGiftPanel = nullptr;
    eng::Object* GiftTransform = nullptr;  // the gift that drops
    // Interface positions (canvas units from the centre): the carrier's entry, hover and exit points,
    // and where the gift starts and lands.
    eng::Vec2 AngelStartPos{-1500, 330}, AngelDropPos{0, 300}, AngelOutPos{1500, 390};
    eng::Vec2 GiftSpawnPosition{0, 250}, GiftDestination{0, -60};
    bool landed = false;  // the gift is down and can be tapped

    static UFO* Make(eng::Scene& scene, eng::Object* parent);

    // The gift: the advert gift panel with a gift kind drawn from 0..2.
    void GiftBtnClick();
    // 3t² − 2t³.
    static float SmoothStep(float t) { return t * t * (3 - 2 * t); }
    // The gift's growth curve: keys (0, 0, out-tangent 2) and (1, 1, tangent 0).
    static float GiftScale(float t);

    void OnEnable() override;   // "UFO", then the flight
    void OnDisable() override;  // the gift no longer answers, the rainbow flat, the gift hidden

  private:
    eng::Routine FlyCor();
    eng::Routine DropCor();
    eng::Routine MoveCor(eng::Object* obj, eng::Vec2 from, eng::Vec2 to, float seconds);
    eng::Routine GiftTimerCor();
    bool built_ = false;
};
