// The gift carrier's flight, the gift's drop and its wait.
#include "game/ads/UFO.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ads/ADGiftPanel.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UiKit.h"

// Flies a carrier in, drops a gift from it and keeps the gift waiting for a tap. Make builds the
// parts hidden and sets built_, which stops OnEnable and OnDisable from touching parts that do not
// exist yet. Activating the object starts FlyCor, which starts DropCor at the hover point; DropCor
// sets landed and then waits in GiftTimerCor, which hides the whole object. A tap does nothing
// until landed is true and adGiftPanel has been assigned, which Make does not do.
UFO* UFO::Make(eng::Scene& scene, eng::Object* parent) {
    auto* u = scene.Create<UFO>("UFO", parent);
    u->carrier = ui::MakeImage(scene, u, "Carrier", {240, 160}, eng::Color::FromBytes(0x9a, 0xa8, 0xc0), "ufo",
                               eng::Shape::RoundedRect);
    u->carrier->Get<eng::Image>()->raycastTarget = false;
    auto* rainbow = ui::MakeImage(scene, u, "Rainbow", {360, 300}, eng::Color::FromBytes(0xff, 0xe0, 0x8a, 200),
                                  "ui/light", eng::Shape::Circle);
    u->rainbowImage = rainbow->Get<eng::Image>();
    u->rainbowImage->raycastTarget = false;
    u->GiftTransform = scene.Create<eng::Object>("Gift", u);
    auto* shine = ui::MakeImage(scene, u->GiftTransform, "SunShine", {260, 260}, eng::Color::FromBytes(0xff, 0xf0, 0xa0, 170),
                                "ui/light", eng::Shape::Circle);
    u->sunShineImage = shine->Get<eng::Image>();
    u->sunShineImage->raycastTarget = false;
    auto gift = ui::MakeButton(scene, u->GiftTransform, "GiftBtn", {120, 120}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a),
                               "ufo/gift", [u] { u->GiftBtnClick(); }, "", 40, eng::Shape::RoundedRect);
    u->giftBtn = gift.object;
    u->built_ = true;
    u->SetActive(false);
    return u;
}

float UFO::GiftScale(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Cubic Hermite between (0, 0) with slope 2 and (1, 1) with slope 0.
    const float t2 = t * t, t3 = t2 * t;
    // The sum reduces to 2t - t², so it rises quickly and never passes 1. At t = 0.5 it is 0.25 +
    // 0.5 = 0.75, while the gift has covered only half its path.
    return (t3 - 2 * t2 + t) * 2 + (-2 * t3 + 3 * t2);
}

void UFO::OnEnable() {
    if (!built_) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("UFO", 1);
    StartRoutine(FlyCor());
}

void UFO::OnDisable() {
    if (!built_) return;
    // Cleared here so that the gift of the next flight cannot be tapped before it has come down.
    landed = false;
    rainbowImage->owner->localScale = {0, 1, 1};
    giftBtn->SetActive(false);
}

eng::Routine UFO::MoveCor(eng::Object* obj, eng::Vec2 from, eng::Vec2 to, float seconds) {
    float t = 0;
    while (t < 1) {
        // The cap at 1 puts the last step exactly on the target, and the loop then ends without
        // waiting another frame. With 4 seconds and a frame of 0.02 s, each step adds 0.005.
        t = std::min(1.0f, t + GetScene().clock().deltaTime / seconds);
        const eng::Vec2 p = eng::Lerp(from, to, SmoothStep(t));
        obj->localPosition = {p.x, p.y, obj->localPosition.z};
        if (t < 1) co_await eng::NextFrame();
    }
}

eng::Routine UFO::FlyCor() {
    giftBtn->SetActive(false);
    rainbowImage->owner->SetActive(false);
    sunShineImage->owner->SetActive(false);
    GiftTransform->localScale = {0, 0, 1};
    carrier->localPosition = {AngelStartPos.x, AngelStartPos.y, 0};
    co_await eng::NextFrame();
    co_await MoveCor(carrier, AngelStartPos, AngelDropPos, 4.0f);
    co_await eng::WaitSeconds(0.5);
    // Started without being awaited, so the gift falls while the carrier leaves. The drop takes
    // 3.5 s and the exit 2.5 s, so the gift lands about a second after the carrier is out.
    StartRoutine(DropCor());
    rainbowImage->owner->SetActive(true);
    rainbowImage->owner->localPosition = {AngelDropPos.x, AngelDropPos.y - 120, 0};
    // The fade of an earlier flight ends at alpha 0, and without this reset the rainbow would stay
    // invisible.
    rainbowImage->color.a = 1;
    auto& tweens = GetScene().tweens();
    rainbowImage->owner->localScale = {0, 0, 1};
    tweens.Sequence()
        .Append(tweens.Scale(rainbowImage->owner, 1.0f, 0.5f).Ease(eng::Ease::Linear))
        .Append(tweens.Fade(rainbowImage, 0.0f, 0.5f).Ease(eng::Ease::Linear))
        .Link(rainbowImage->owner);
    co_await MoveCor(carrier, AngelDropPos, AngelOutPos, 2.5f);
}

eng::Routine UFO::DropCor() {
    giftBtn->SetActive(true);  // it answers once it has landed
    sunShineImage->owner->SetActive(true);
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + GetScene().clock().deltaTime / 3.5f);
        const eng::Vec2 p = eng::Lerp(GiftSpawnPosition, GiftDestination, SmoothStep(t));
        GiftTransform->localPosition = {p.x, p.y, 0};
        const float s = GiftScale(t);
        GiftTransform->localScale = {s, s, 1};
        if (t < 1) co_await eng::NextFrame();
    }
    landed = true;
    co_await GiftTimerCor();
}

eng::Routine UFO::GiftTimerCor() {
    // The wait counts from the landing, and a tap does not stop it. Hiding the object afterwards
    // runs OnDisable, which clears landed.
    co_await eng::WaitSeconds(kGiftSeconds);
    sunShineImage->owner->SetActive(false);
    SetActive(false);
}

void UFO::GiftBtnClick() {
    if (!landed || !adGiftPanel) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    // The draw gives 0, 1 or 2. The kind and the carrier are handed over before the panel is
    // activated, so they are in place when its opening code runs.
    adGiftPanel->id = GetScene().random().Range(0, 3);
    adGiftPanel->ufo = this;
    adGiftPanel->SetActive(true);
    sunShineImage->owner->SetActive(false);
}
