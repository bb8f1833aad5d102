// The small motion behaviours.
#include "game/ui/MotionBehaviours.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"

// A sprite is taken before an image, so a piece with both fades only its sprite; with neither,
// nothing happens.
void FadePingPong::Start() {
    auto& tweens = GetScene().tweens();
    if (auto* s = Get<eng::Sprite>()) {
        tweens.Fade(s, 0.0f, 2.0f).Loops(-1, eng::LoopType::Yoyo).Link(this);
    } else if (auto* i = Get<eng::Image>()) {
        tweens.Fade(i, 0.0f, 2.0f).Loops(-1, eng::LoopType::Yoyo).Link(this);
    }
}

void Bounce::OnEnable() {
    auto& tweens = GetScene().tweens();
    auto seq = tweens.Sequence();
    // The endless swing starts from the callback, once the scale has reached 0.9: a yoyo returns
    // to the scale it began at, so started from 1 it would swing between 1 and 1.1.
    seq.Append(tweens.Scale(this, 0.9f, 0.3f))
        .AppendCallback(
            [this] { GetScene().tweens().Scale(this, 1.1f, 0.3f).Loops(-1, eng::LoopType::Yoyo).Link(this); })
        .Link(this);
}

void Bounce::OnDisable() {
    GetScene().tweens().KillTweens(this);
}

// The first showing is its first frame (Start), so a position set right after it was made counts.
void UpArrow::Start() {
    originPos = localPosition;
    hasOrigin_ = true;
    Play();
}

void UpArrow::OnEnable() {
    // Before the first Start there is no origin to play from; Start plays that first showing
    // itself.
    if (hasOrigin_) Play();
}

void UpArrow::Play() {
    localScale = {1, 1, 1};
    localPosition = originPos;
    auto& tweens = GetScene().tweens();
    tweens.MoveLocalY(this, originPos.y + 50, 1.0f).Ease(ease).Loops(-1, eng::LoopType::Restart).Link(this);
    tweens.ScaleY(this, 0.6f, 1.0f).Loops(-1, eng::LoopType::Restart).Link(this);
}

void UpArrow::OnDisable() {
    GetScene().tweens().KillTweens(this);
    // Hidden before Start ran, `originPos` is still zero, and restoring it would move the arrow
    // there.
    if (!hasOrigin_) return;
    localScale = {1, 1, 1};
    localPosition = originPos;
}

namespace {
// `step` is copied when the routine starts, so a later change to the field waits for the next
// showing. At -3 it turns about -60 degrees a second.
eng::Routine TurnCor(eng::Object* obj, float step) {
    for (;;) {
        co_await eng::WaitSeconds(0.05);
        obj->localRotation += step;
    }
}
}  // namespace

void RotateObj::OnEnable() {
    StartRoutine(TurnCor(this, step));
}

void SelfRotate::Update() {
    localRotation += Speed * GetScene().clock().deltaTime;
}

void UISafeArea::Start() {
    auto& cam = GetScene().camera();
    float marginPx = std::max(cam.safeArea.left, cam.safeArea.right);
    if (marginPx <= 0 || cam.screenHeight <= 0) return;
    // Pixels to interface units: the canvas height over the screen height (1080 ÷ screen height on a
    // screen of 16:9 or wider).
    float inset = marginPx * cam.CanvasPerPixel();
    appliedInset = inset;
    // A centred image loses the inset on both sides: with an inset of 60, a width of 1000 becomes
    // 880.
    if (uiAnchor.x < 0.5f) {
        localPosition.x += inset;
    } else if (uiAnchor.x > 0.5f) {
        localPosition.x -= inset;
    } else if (auto* img = Get<eng::Image>()) {
        img->size.x = std::max(0.0f, img->size.x - 2 * inset);
    }
}
