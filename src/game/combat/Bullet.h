// A cat's projectile: flies straight at its enemy and deals the cat's damage when it touches it.
#pragma once

#include <string>

#include "engine/Object.h"

namespace eng {
class Sprite;
}
class Cat;
class Enemy;

class Bullet : public eng::Object {
  public:
    Cat* cat = nullptr;      // the owner
    Enemy* enemy = nullptr;  // the enemy it flies to, or none

    static constexpr float kSpeed = 20;      // world units per game second
    static constexpr float kRadius = 0.15f;  // touch radius

    explicit Bullet(Cat* owner) : cat(owner) {}

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The hit sound of an element (1..6), with "2" appended for legend cats; "" for other types.
    static std::string HitSound(int type, int rarity);

  private:
    void Hit();
    eng::Sprite* sprite_ = nullptr;
};
