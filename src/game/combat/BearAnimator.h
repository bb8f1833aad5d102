// The fighting picture of a cat: a slow idle sway and a short squash-and-stretch attack motion.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"

namespace eng {
class Sprite;
}
class Cat;

class BearAnimator : public eng::Object {
  public:
    eng::Object* Skew = nullptr;           // child that sways while idle; holds the picture
    float IdleTime = 4;                    // idle sway period, seconds
    float SkewDistance = 0.1f;             // idle sway amplitude, world units
    eng::Sprite* sprite = nullptr;         // the picture the motions draw into
    float AttackFrameTime = 0.1f;          // seconds per attack frame
    std::vector<std::string> AttackSheet;  // attack pictures; entry 0 is also the idle picture
    bool isIdleState = false, isAttackState = false;
    Cat* cat = nullptr;

    static constexpr float kBaseScale = 0.75f;

    // Starts the motion unless it already runs; idle also waits for a running attack motion to end
    // (the end starts idle).
    void AnimateIdle();
    void AnimateAttack();

    // The attack motion's squash curve through (0, 1), (0.5, 1), (1, 1) with slopes −1 | 1, 1 | −1, 0:
    // it dips below 1 in its first half and rises above 1 in its second.
    static float BlobCurve(float t);

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    float idlePhase = 0;    // t of the idle motion, seconds
    float attackPhase = 0;  // t of the attack motion, 0..1

  private:
    void ShowFrame(size_t index);
};
