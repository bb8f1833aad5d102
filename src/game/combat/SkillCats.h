// The six element kinds of cat; each adds its element's skill to every bullet hit.
#pragma once

#include <string>
#include <vector>

#include "game/combat/Cat.h"

namespace eng {
class Scene;
class Object;
}  // namespace eng

// Fire: splash damage round the target; epic and legend cats also stun everything splashed.
class FireCat : public Cat {
  public:
    using Cat::Cat;
    void Skill(Enemy* enemy) override;
};

// Poison: three ticks of a third of the damage; epic and legend cats spread it round the target.
class PoisonCat : public Cat {
  public:
    using Cat::Cat;
    void Skill(Enemy* enemy) override;
};

// Ice: a stun; epic and legend cats slow the enemy when the stun ends.
class IceCat : public Cat {
  public:
    using Cat::Cat;
    void Skill(Enemy* enemy) override;
};

// Wind: faster attacks (through skillValue); epic and legend cats sometimes hit a second time.
class WindCat : public Cat {
  public:
    using Cat::Cat;
    void Skill(Enemy* enemy) override;
};

// Electric: a chain back along the road; epic and legend cats stun the target and the chain.
class ElectricCat : public Cat {
  public:
    using Cat::Cat;
    void Skill(Enemy* enemy) override;
};

// Dark: a chance of an instant kill; epic and legend cats also slow the target.
class DarkCat : public Cat {
  public:
    using Cat::Cat;
    void Skill(Enemy* enemy) override;
};

// Creates a pooled cat of card id `kind` with its element's class.
Cat* CreateElementCat(eng::Scene& scene, eng::Object* holder, int kind);

// The electric chain: from `target`'s place in `sorted` (furthest walked first), the enemies behind
// it, each less than 3 units from the one before, at most `cnt` of them. The target is never in it.
std::vector<Enemy*> ElectricChain(const std::vector<Enemy*>& sorted, const Enemy* target, int cnt);

// Puts a pooled effect of `key` on `enemy` that follows it until its animation ends or the enemy leaves.
void FollowWith(const std::string& key, Enemy* enemy);

// Registers the pooled skill effects ("fireEffect" ... "darkEffect", the stun and slow marks).
void RegisterSkillEffects(eng::Scene& scene);
