// The end of the road: the cats' home. An enemy that touches it leaves play and the stage fails.
#pragma once

#include "engine/Object.h"
#include "engine/Tweens.h"

namespace eng {
class Sprite;
}
class Fight;

class EndPos : public eng::Object {
  public:
    // An enemy at home tells `fight` (its `onStageFail`).
    explicit EndPos(Fight& fight) : fight_(fight) {}

    float radius = 0.5f;
    eng::Sprite* home = nullptr;  // the house the road leads to

    // The house is this many times the trigger's radius across.
    static constexpr float kHomeSize = 3.4f;
    // How long the home stays alarmed (pulsing red) after an enemy got in, game seconds.
    static constexpr float kAlarmSeconds = 2.0f;

    void Awake() override;
    void Setup(float triggerRadius);
    void OnTriggerEnter2D(eng::Object& other) override;
    void OnDestroy() override;
    // The moment an enemy gets home, made hard to miss: a red burst, the house jolts and pulses red.
    void ShowReached();
    bool IsAlarmed() const { return alarm_.IsActive(); }

  private:
    Fight& fight_;
    eng::TweenHandle alarm_;
};
