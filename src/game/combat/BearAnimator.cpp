// The idle sway and the attack motion of a fighting cat.
#include "game/combat/BearAnimator.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/Cat.h"

namespace {
// One cubic Hermite segment from value p0 (out-slope m0) to p1 (in-slope m1) over a key gap of `gap`.
float Hermite(float s, float p0, float m0, float p1, float m1, float gap) {
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * gap * m0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * gap * m1;
}
}  // namespace

float BearAnimator::BlobCurve(float t) {
    if (t <= 0) return 1;
    if (t >= 1) return 1;
    if (t < 0.5f) return Hermite(t / 0.5f, 1, -1, 1, 1, 0.5f);
    return Hermite((t - 0.5f) / 0.5f, 1, 1, 1, -1, 0.5f);
}

void BearAnimator::Awake() {
    Skew = GetScene().Create<eng::Object>("Skew", this);
    sprite = Skew->Add<eng::Sprite>();
    sprite->shape = eng::Shape::Circle;
    sprite->size = {1.3f, 1.3f};  // drawn at the animator's 0.75 scale: about the still picture's size
    localScale = {kBaseScale, kBaseScale, 1};
}

void BearAnimator::OnDisable() {
    isIdleState = false;
    isAttackState = false;
}

void BearAnimator::ShowFrame(size_t index) {
    if (AttackSheet.empty()) return;
    if (index >= AttackSheet.size()) index = AttackSheet.size() - 1;
    sprite->picture = AttackSheet[index];
}

void BearAnimator::AnimateIdle() {
    // An attack motion always runs to its end, which starts the idle motion itself: a cat that fires
    // more often than the motion lasts asks for idle mid-swing, and cutting there would skip the last
    // frame and could leave the cat squashed.
    if (isIdleState || isAttackState) return;
    isIdleState = true;
    isAttackState = false;
    ShowFrame(0);
    idlePhase = GetScene().random().Range(0.0f, 1.0f) < 0.5f ? 0 : IdleTime / 2;
}

void BearAnimator::AnimateAttack() {
    if (isAttackState) return;
    isAttackState = true;
    isIdleState = false;
    attackPhase = 0;
}

void BearAnimator::Update() {
    float dt = GetScene().clock().deltaTime;
    if (isIdleState) {
        idlePhase += (cat && cat->isLock) ? 0 : dt;
        if (idlePhase >= IdleTime) idlePhase -= IdleTime;
        Skew->localPosition = {std::sin(idlePhase / IdleTime * 2 * eng::kPi) * SkewDistance,
                               Skew->localPosition.y, 0};
    } else if (isAttackState) {
        float total = AttackFrameTime * static_cast<float>(AttackSheet.size());
        if (attackPhase >= 1 || total <= 0) {
            ShowFrame(0);
            localScale = {kBaseScale, kBaseScale, 1};
            isAttackState = false;
            AnimateIdle();  // not refused now that the attack flag is down
            return;
        }
        ShowFrame(static_cast<size_t>(std::floor(attackPhase * static_cast<float>(AttackSheet.size()))));
        float s = attackPhase > 0.5f ? 1.0f : BlobCurve(2 * attackPhase);
        localScale = {kBaseScale * s, kBaseScale * s, 1};
        attackPhase += dt / total;
    }
}
