// The end trigger of the road.
#include "game/combat/EndPos.h"

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/BoardLayers.h"
#include "game/core/GameManager.h"

void EndPos::Awake() {
    tag = "EndPos";
    auto* c = Add<eng::CircleCollider>();
    c->radius = radius;
    c->isTrigger = true;
    auto* gate = Add<eng::Sprite>();
    gate->picture = "road/joint";
    gate->shape = eng::Shape::Circle;
    gate->color = eng::Color::FromBytes(120, 40, 50, 220);
    gate->size = {radius * 2.4f, radius * 2.4f};
    gate->sortingOrder = 6;
}

void EndPos::Setup(float triggerRadius) {
    radius = triggerRadius;
    Get<eng::CircleCollider>()->radius = radius;
    Get<eng::Sprite>()->size = {radius * 2.4f, radius * 2.4f};
}

void EndPos::OnTriggerEnter2D(eng::Object& other) {
    if (other.tag != "Enemy" || !other.IsActiveInHierarchy()) return;
    other.SetActive(false);
    if (GameManager::Instance) GameManager::Instance->StageFail();
}
