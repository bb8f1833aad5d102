// The end trigger of the road.
#include "game/combat/EndPos.h"

#include <cmath>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/Fight.h"
#include "game/ui/SceneServices.h"
#include "game/combat/BoardLayers.h"

namespace {
const eng::Color kAlarmColor = eng::Color::FromBytes(255, 50, 50);
// Without the pictures the home is a plain disc in the colour of a roof.
const eng::Color kPlainHome = eng::Color::FromBytes(200, 70, 60);
}  // namespace

void EndPos::Awake() {
    tag = "EndPos";
    auto* c = Add<eng::CircleCollider>();
    c->radius = radius;
    c->isTrigger = true;
    // Only an enemy walking in sets it off: the slots and the cats standing over it are left alone.
    c->contactLayers = eng::LayerMask::Bit(BoardLayers::Enemy());
    home = Add<eng::Sprite>();
    home->picture = "road/goal";
    home->shape = SceneServices::ArtAvailable() ? eng::Shape::Picture : eng::Shape::Circle;
    home->color = SceneServices::ArtAvailable() ? eng::Color::White() : kPlainHome;
    home->size = {radius * kHomeSize, radius * kHomeSize};
    // Over the road and the slots, under the enemies walking in and the cats' shots.
    home->sortingOrder = 6;
}

void EndPos::Setup(float triggerRadius) {
    radius = triggerRadius;
    Get<eng::CircleCollider>()->radius = radius;
    home->size = {radius * kHomeSize, radius * kHomeSize};
}

void EndPos::OnTriggerEnter2D(eng::Object& other) {
    if (other.tag != "Enemy" || !other.IsActiveInHierarchy()) return;
    other.SetActive(false);
    ShowReached();
    if (fight_.onStageFail) fight_.onStageFail();
}

void EndPos::OnDestroy() {
    alarm_.Kill();  // its steps paint this home, which a chapter change frees
}

void EndPos::ShowReached() {
    auto& tweens = GetScene().tweens();
    alarm_.Kill();
    tweens.KillTweens(this);
    if (eng::Object* fx = SceneServices::AddObj("goalEffect")) fx->SetPosition(GetPosition());
    // A jolt, then four strong red pulses over two seconds, the last quarter fading back, so a glance
    // back a second or two later still catches it.
    localScale = {1.45f, 1.45f, 1};
    tweens.Scale(this, 1.0f, 0.5f).Ease(eng::Ease::OutBack);
    const eng::Color rest = SceneServices::ArtAvailable() ? eng::Color::White() : kPlainHome;
    home->color = kAlarmColor;
    alarm_ = tweens.Value(0, 1, kAlarmSeconds, [this, rest](float t) {
        float phase = t * 4;  // four pulses
        float wave = 1 - std::fabs(2 * (phase - std::floor(phase)) - 1);
        float envelope = t < 0.75f ? 1 : (1 - t) / 0.25f;
        home->color = eng::Lerp(rest, kAlarmColor, envelope * (0.55f + 0.45f * (1 - wave)));
    });
    alarm_.OnComplete([this, rest] { home->color = rest; });
}
