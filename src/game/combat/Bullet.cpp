// Bullet flight and hit.
#include "game/combat/Bullet.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/combat/Cat.h"
#include "game/combat/ElementArt.h"
#include "game/combat/Enemy.h"

// Type 3 gives "Ice2" at rarity 3 and "Ice" at any other. An empty result makes Hit play nothing.
std::string Bullet::HitSound(int type, int rarity) {
    static const char* const sounds[] = {"Fire", "Poison", "Ice", "Wind", "Electric", "Dark"};
    if (type < 1 || type > 6) return "";
    std::string s = sounds[type - 1];
    if (rarity == 3) s += "2";
    return s;
}

void Bullet::Awake() {
    sprite_ = Add<eng::Sprite>();
    int type = cat ? cat->type : 0;
    sprite_->picture = std::string("bullet/") + ElementArtName(type);
    sprite_->shape = eng::Shape::Circle;
    sprite_->size = {0.5f, 0.5f};  // the picture has a wide margin: this reads as a small shot in flight
    sprite_->color = SceneServices::ArtAvailable() ? eng::Color::White() : SceneServices::TypeColor(type);
    sprite_->sortingOrder = 150;
}

// Puts a reused bullet back at the cat's shot position. Cat::Attack sets enemy before activating
// it, since Update switches off a bullet without a target.
void Bullet::OnEnable() {
    if (cat && cat->shotPos) SetPosition(cat->shotPos->GetPosition());
}

void Bullet::Update() {
    if (!enemy || !enemy->IsActiveInHierarchy()) {
        enemy = nullptr;
        SetActive(false);  // its target is gone: the shot is lost
        return;
    }
    eng::Vec3 pos = GetPosition();
    eng::Vec2 to = enemy->GetPosition().xy() - pos.xy();
    float dist = to.Length();
    float step = kSpeed * GetScene().clock().deltaTime;
    // A step that would reach or pass the enemy lands on it instead: a 0.05 s frame covers 1 unit.
    // This branch also takes a zero distance, which the division could not.
    eng::Vec2 next = dist <= step ? enemy->GetPosition().xy() : pos.xy() + to * (step / dist);
    SetPosition({next.x, next.y, pos.z});
    if (to.x != 0 || to.y != 0) localRotation = std::atan2(to.y, to.x) * 57.29578f;
    // The bullet reacts only to touching its own enemy.
    float reach = kRadius + (enemy->id == 1 ? Enemy::kBossRadius : Enemy::kRadius);
    // Measured from the new position, so a touch counts in the frame it happens.
    if ((enemy->GetPosition().xy() - next).SqrLength() <= reach * reach) Hit();
}

// Clears the target and switches the bullet off before dealing damage, so it is already free for
// another shot while TakeDamage runs.
void Bullet::Hit() {
    Enemy* e = enemy;
    std::string sound = HitSound(cat->type, cat->rarity);
    if (!sound.empty()) SceneServices::PlaySound(sound);
    enemy = nullptr;
    SetActive(false);
    e->TakeDamage(cat, cat->damage);
}
