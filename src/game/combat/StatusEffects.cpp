// The enemy-side status routines (stun, slow, poison), the dark instant kill and the skill areas
// (splash, stunning splash, poison spread) that the element skills call.
#include <algorithm>

#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/combat/Enemy.h"
#include "game/combat/SkillCats.h"

namespace {

// Poison ticks come one second of game time apart.
constexpr double kPoisonDelay = 1.0;
// An enemy cannot be stunned again until this long after the start of its last stun.
constexpr float kStunCycle = 2.5f;

eng::Routine StunCor(Enemy* enemy, float time) {
    enemy->moveflag = false;
    co_await eng::WaitSeconds(time);
    enemy->moveflag = true;
    co_await eng::WaitSeconds(std::max(0.0f, kStunCycle - time));
    enemy->stunRoutine = {};
}

eng::Routine SlowCor(Enemy* enemy, float time) {
    co_await eng::WaitSeconds(time);
    enemy->slowRoutine = {};
    // The end of a slow puts the base speed back, whatever else changed it meanwhile.
    enemy->moveSpeed = enemy->BaseSpeed();
}

eng::Routine PoisonCor(Enemy* enemy, BigInt damage) {
    const BigInt tick = damage / 3;
    for (int i = 0; i < 3; ++i) {
        co_await eng::WaitSeconds(kPoisonDelay);
        enemy->TakeDamage(2, tick, 0.8f);
    }
    enemy->poisonRoutine = {};
}

// Enemies other than `self` within `range` of it, in the query's order.
std::vector<Enemy*> EnemiesAround(Enemy& self, float range, bool includeSelf) {
    std::vector<Enemy*> found;
    const auto hits = self.GetScene().physics().OverlapCircleAll(self.GetPosition().xy(), range);
    for (eng::Object* obj : hits) {
        if (obj->tag != "Enemy") continue;
        auto* enemy = dynamic_cast<Enemy*>(obj);
        if (!enemy || (!includeSelf && enemy == &self)) continue;
        if (std::find(found.begin(), found.end(), enemy) == found.end()) found.push_back(enemy);
    }
    return found;
}

}  // namespace

void Enemy::Stunn(float time) {
    if (stunRoutine.IsRunning() || !IsActiveInHierarchy()) return;
    stunRoutine = StartRoutine(StunCor(this, time));
    FollowWith("stunEffect", this);
}

void Enemy::Slow(float time, float value) {
    if (slowRoutine.IsRunning() || !IsActiveInHierarchy()) return;
    moveSpeed -= value * moveSpeed;
    slowRoutine = StartRoutine(SlowCor(this, time));
    FollowWith("slowEffect", this);
}

void Enemy::Poison(const BigInt& damage) {
    // A new poisoning replaces the old one: its remaining ticks are lost.
    StopRoutine(poisonRoutine);
    poisonRoutine = {};
    if (!IsActiveInHierarchy()) return;
    poisonRoutine = StartRoutine(PoisonCor(this, damage));
}

void Enemy::Dark(int value) {
    const int r = GetScene().random().Range(0, 1000);
    if (r > value) return;
    if (id == 1) {
        // A boss falls to the dark only once it is below half of its hit points.
        if (curHp < maxHp / 2) Die();
        return;
    }
    Die();
}

void Enemy::Splash(const BigInt& damage, float range) {
    for (Enemy* other : EnemiesAround(*this, range, false)) other->TakeDamage(1, damage, 1.0f);
}

void Enemy::Splashstun(const BigInt& damage, float range, float stuntime) {
    for (Enemy* other : EnemiesAround(*this, range, true)) {
        other->Stunn(stuntime);
        if (other != this) other->TakeDamage(1, damage, 1.0f);
    }
}

std::vector<Enemy*> Enemy::PoisonSplash(const BigInt& damage, float range) {
    auto hit = EnemiesAround(*this, range, false);
    for (Enemy* other : hit) other->TakeDamage(2, damage, 1.0f);
    return hit;
}
