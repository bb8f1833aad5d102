// An enemy walking its road: big-number hit points, the same-element halving, damage numbers, death
// with its pay, and the status-routine handles the element skills use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/Routine.h"
#include "game/core/BigInt.h"

namespace eng {
class Sprite;
}
class EnemyImage;
class Cat;

class Enemy : public eng::Object {
  public:
    // ---- fields, in the order the game has always kept them
    EnemyImage* enemyImage = nullptr;  // the hit-point bar, kept outside the enemy and moved to it
    int id = 0;                        // 0 normal enemy, 1 boss
    BigInt maxHp, curHp;
    float moveSpeed = 3;   // world units per game second
    int type = 0;          // element 0..6
    bool moveflag = true;  // false while stunned
    int curPos = 0;        // index of the waypoint being walked to
    eng::RoutineHandle slowRoutine, stunRoutine, poisonRoutine;
    std::vector<eng::Vec2> moveList;  // the road in use
    std::vector<eng::Vec2> moveListMain, moveListAlternative;
    int Index = 0;                // position in GameManager::enemies, 0..20
    float moveDistance = 0;       // distance credited since activation: the ordering key
    std::string dmgStr, showStr;  // the last damage as digits and as shown

    static constexpr float kRadius = 0.4f;  // collider radius of a normal enemy
    static constexpr float kBossRadius = 0.6f;

    // Base walking speed: 4 for the wind boss, 3 for everyone else.
    float BaseSpeed() const { return (id == 1 && type == 4) ? 4.0f : 3.0f; }

    // Started when a boss of an element is activated; the boss skills set it. Empty: no skill.
    std::function<void(Enemy&)> onBossActivated;

    // Road choice from GameManager::alternativeMoveListFirst[Index].
    void SetRoad();
    // A bullet hit: the cat's skill first, then the damage (halved against the same element).
    void TakeDamage(Cat* cat, const BigInt& damage);
    // Skill damage of an element (1 fire, 2 poison, 4 wind, 5 electric); triggers no skill.
    void TakeDamage(int damageType, const BigInt& damage, float scale);
    // Removes the enemy with its death effect and, for a normal enemy, its pay.
    void Die();
    // The bar's fill in whole percent of the hit points left, 0..1.
    float HpFill() const;

    // ---- status effects and skill areas (combat/StatusEffects.cpp)
    void Stunn(float time);              // stops it for `time` s; no new stun until 2.5 s after the start
    void Slow(float time, float value);  // speed less `value` of itself for `time` s, then the base speed
    void Poison(const BigInt& damage);   // three ticks of damage / 3, one second apart (restarts)
    void Dark(int value);                // instant kill for a draw 0..999 not above `value`
    void Splash(const BigInt& damage, float range);
    void Splashstun(const BigInt& damage, float range, float stuntime);
    std::vector<Enemy*> PoisonSplash(const BigInt& damage, float range);

    // ---- boss skills (combat/BossSkills.cpp)
    void StartBossSkill();  // the skill routine, one period after the boss enters and then on every period
    void UseBossSkill();
    void FireBossSkill();
    eng::Object* healGlow = nullptr;  // the green burst of a heal, made at the first heal
    void PoisonBossSkill();
    void IceBossSkill();
    void WindBossSkill();
    void LightBossSkill();
    void DarkBossSkill();

    // Set once the scene object is fully made; before that, showing and hiding it is not play.
    bool ready = false;

    void Awake() override;
    void OnEnable() override;   // activation
    void OnDisable() override;  // deactivation
    void Update() override;
    void OnDestroy() override;

  private:
    // The fire boss's heal as the player sees it: a green "+amount" rising from it and a green glow.
    void ShowHeal(const BigInt& heal);
    eng::TweenHandle healGlowTween_;  // cut short (the glow hidden) when the boss leaves play
    void ApplyDamage(const BigInt& dealt, int colorIndex, float scale, const std::string* shown);
    eng::Sprite* sprite_ = nullptr;
};
