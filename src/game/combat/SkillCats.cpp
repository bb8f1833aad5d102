// The element skills of the six cat kinds, the electric chain and the pooled skill effects.
#include "game/combat/SkillCats.h"

#include <algorithm>
#include <string>

#include "engine/PoolManager.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/combat/Fight.h"
#include "game/ui/SceneServices.h"
#include "game/combat/Enemy.h"
#include "game/combat/PooledEffect.h"
#include "game/core/GameManager.h"

namespace {

// The chain jumps only to an enemy closer than this to the one before it.
constexpr float kChainGap = 3.0f;
// Real seconds before a wind cat's extra hit.
constexpr float kWindSecondHitDelay = 0.2f;

// An effect that stays on its enemy until its own animation ends or the enemy leaves play.
class FollowEffect : public PooledEffect {
  public:
    Enemy* follow = nullptr;
    // A pooled effect is used again, so the old enemy must be forgotten here; FollowWith sets the
    // new one after AddObj has handed the effect out.
    void OnDisable() override { follow = nullptr; }
    // Moves the effect only; the fade and the normal end come from the base class's LateUpdate.
    void Update() override {
        if (!follow) return;
        if (!follow->IsActiveInHierarchy()) {
            follow = nullptr;
            GetScene().pools().Despawn(this);
            return;
        }
        SetPosition(follow->GetPosition());
    }
};

// Same scheme as PooledEffect::Register, but it builds a FollowEffect and sets its duration, which
// the plain version leaves at 0.35 s.
void RegisterFollow(eng::Scene& scene, const std::string& key, const std::string& picture, eng::Color color,
                    float size, float duration) {
    if (scene.pools().HasTemplate(key)) return;
    // The parameters are captured by value because the pool calls this factory later, when the
    // caller's strings may no longer exist.
    scene.pools().RegisterTemplate(key, [=](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        auto* fx = s.Create<FollowEffect>(key, holder);
        fx->picture = picture;
        fx->color = color;
        fx->size = size;
        fx->duration = duration;
        return fx;
    });
}

// An effect placed once at the enemy.
void PlaceEffect(const std::string& key, Enemy* enemy) {
    // Without an effect object the skill simply goes on unseen.
    if (eng::Object* fx = SceneServices::AddObj(key)) fx->SetPosition(enemy->GetPosition());
}

}  // namespace

void FollowWith(const std::string& key, Enemy* enemy) {
    eng::Object* obj = SceneServices::AddObj(key);
    if (!obj) return;
    obj->SetPosition(enemy->GetPosition());
    // A key registered with a plain effect fails this cast and stays where it was placed.
    if (auto* fx = dynamic_cast<FollowEffect*>(obj)) fx->follow = enemy;
}

void RegisterSkillEffects(eng::Scene& scene) {
    PooledEffect::Register(scene, "fireEffect", "fx/fire", eng::Color::FromBytes(255, 120, 50), 2.4f);
    PooledEffect::Register(scene, "iceEffect", "fx/ice", eng::Color::FromBytes(120, 210, 255), 1.4f);
    PooledEffect::Register(scene, "lightEffect", "fx/electric", eng::Color::FromBytes(255, 235, 80), 1.3f);
    // A spark on every enemy the chain jumps to, so the chain reads along the road.
    PooledEffect::Register(scene, "chainEffect", "fx/chain", eng::Color::FromBytes(255, 245, 140), 1.0f);
    PooledEffect::Register(scene, "darkEffect", "fx/dark", eng::Color::FromBytes(120, 80, 160), 1.4f);
    PooledEffect::Register(scene, "clearEffect", "fx/clear", eng::Color::FromBytes(255, 240, 140), 3.0f);
    // The 3 s duration spans the three poison ticks, which come one second apart.
    RegisterFollow(scene, "poisonEffect", "fx/poison", eng::Color::FromBytes(170, 90, 230), 1.3f, 3.0f);
    RegisterFollow(scene, "windEffect", "fx/wind", eng::Color::FromBytes(110, 220, 120), 1.2f, 0.5f);
    // Marks of a stun and a slow over the enemy while they last (about; the marks fade by themselves).
    RegisterFollow(scene, "stunEffect", "fx/stun", eng::Color::FromBytes(255, 255, 200), 0.8f, 0.6f);
    RegisterFollow(scene, "slowEffect", "fx/slow", eng::Color::FromBytes(150, 200, 255), 0.9f, 1.0f);
}

Cat* CreateElementCat(eng::Scene& scene, eng::Object* holder, int kind) {
    const std::string name = "Cat" + std::to_string(kind);
    // Each element owns four consecutive ids: 0 to 3 are fire, 4 to 7 poison, and so on up to 20
    // to 23 for dark. Kind 9 gives 9 / 4 = 2, an ice cat; 24 and above get a plain Cat without an
    // element skill.
    switch (kind / 4) {
        case 0:
            return scene.Create<FireCat>(name, holder, kind);
        case 1:
            return scene.Create<PoisonCat>(name, holder, kind);
        case 2:
            return scene.Create<IceCat>(name, holder, kind);
        case 3:
            return scene.Create<WindCat>(name, holder, kind);
        case 4:
            return scene.Create<ElectricCat>(name, holder, kind);
        case 5:
            return scene.Create<DarkCat>(name, holder, kind);
        default:
            return scene.Create<Cat>(name, holder, kind);
    }
}

std::vector<Enemy*> ElectricChain(const std::vector<Enemy*>& sorted, const Enemy* target, int cnt) {
    std::vector<Enemy*> chain;
    auto it = std::find(sorted.begin(), sorted.end(), target);
    // A target that is not in the sorted list has no place to start from, so the chain is empty.
    if (it == sorted.end()) return chain;
    size_t i = static_cast<size_t>(it - sorted.begin());
    for (int steps = 0; steps < cnt; ++steps) {
        if (i + 1 >= sorted.size()) break;
        const eng::Vec2 here = sorted[i]->GetPosition().xy();
        const eng::Vec2 next = sorted[i + 1]->GetPosition().xy();
        // The gap is measured between neighbours, not from the target, and the first wide one ends
        // the chain. With gaps of 2, 2.5 and 3 and a cnt of 5, two enemies are taken, because 3 is
        // not below the limit.
        if (eng::Vec2::Distance(here, next) >= kChainGap) break;
        // An enemy listed twice is added once, though the repeat still uses up a step.
        if (std::find(chain.begin(), chain.end(), sorted[i + 1]) == chain.end())
            chain.push_back(sorted[i + 1]);
        ++i;
    }
    return chain;
}

// The chain is complete before the first hit lands, and it is a list of its own, so a death during
// the loop cannot disturb it. The result may therefore include enemies that these hits have
// killed.
std::vector<Enemy*> Fight::Electric(Cat* cat, Enemy* enemy, int cnt) {
    std::vector<Enemy*> chain = ElectricChain(sortEnemies, enemy, cnt);
    for (Enemy* e : chain) e->TakeDamage(5, cat->damage, 1.0f);
    return chain;
}

// skillValue is the splash radius and skillValue2 the stun time. Neither splash damages the target
// itself, but the stunning one does stun it.
void FireCat::Skill(Enemy* enemy) {
    PlaceEffect("fireEffect", enemy);
    if (rarity <= 1)
        enemy->Splash(damage, skillValue);
    else
        enemy->Splashstun(damage, skillValue, skillValue2);
}

void IceCat::Skill(Enemy* enemy) {
    PlaceEffect("iceEffect", enemy);
    enemy->Stunn(skillValue);
    if (rarity >= 2) {
        // The slow begins when the stun ends, counted in real seconds.
        const float slowTime = rarity == 3 ? 2.0f : 1.0f;
        // Copied so that the delayed call does not depend on the cat, which may have changed by
        // then.
        const float value = skillValue2;
        GetScene().tweens().DelayedCall(
            skillValue,
            [enemy, slowTime, value] {
                // The enemy may have left play during the stun.
                if (enemy->IsActiveInHierarchy()) enemy->Slow(slowTime, value);
            },
            true);
    }
}

// skillValue is the greatest chain length, with its fraction cut. Fight::Electric deals the
// chain's damage, so only the sparks and stuns are left to do here.
void ElectricCat::Skill(Enemy* enemy) {
    PlaceEffect("lightEffect", enemy);
    GameManager* gm = GameManager::Instance;
    // Without a game manager the chain is empty, and the target still gets its effect and stun.
    std::vector<Enemy*> chain =
        gm ? gm->fight().Electric(this, enemy, static_cast<int>(skillValue)) : std::vector<Enemy*>{};
    for (Enemy* e : chain) PlaceEffect("chainEffect", e);
    if (rarity >= 2) {
        enemy->Stunn(skillValue2);
        // Stunn ignores inactive enemies, so chain members killed by the hit need no check here.
        for (Enemy* e : chain) e->Stunn(skillValue2);
    }
}

// Poison splits the damage into three ticks: 90 becomes 30 a second for three seconds. A fresh
// poisoning restarts the ticks instead of adding to them.
void PoisonCat::Skill(Enemy* enemy) {
    FollowWith("poisonEffect", enemy);
    enemy->Poison(damage);
    if (rarity >= 2) {
        // PoisonSplash deals the full damage at once to the enemies within skillValue, without the
        // target, and returns them to be poisoned as well. For one that died of the splash, Poison
        // starts nothing and the effect removes itself at its next Update.
        for (Enemy* e : enemy->PoisonSplash(damage, skillValue)) {
            FollowWith("poisonEffect", e);
            e->Poison(damage);
        }
    }
}

void WindCat::Skill(Enemy* enemy) {
    FollowWith("windEffect", enemy);
    if (rarity < 2) return;
    const int r = GetScene().random().Range(0, 1000);
    // skillValue2 is a chance in thousandths: at 150 the second hit comes for rolls 0 to 149,
    // about 15% of the time. At 0 it never comes.
    if (skillValue2 > static_cast<float>(r)) {
        // Fixes the damage at the moment of the first hit, whatever happens to the cat during the
        // delay.
        const BigInt hit = damage;
        GetScene().tweens().DelayedCall(
            kWindSecondHitDelay,
            [enemy, hit] {
                if (!enemy->IsActiveInHierarchy()) return;
                enemy->TakeDamage(4, hit, 1.0f);
                // Checked again because the extra hit itself may have killed the enemy.
                if (enemy->IsActiveInHierarchy()) FollowWith("windEffect", enemy);
            },
            true);
    }
}

// skillValue is the kill threshold in thousandths that Dark rolls against; a boss can only fall
// below half of its hit points.
void DarkCat::Skill(Enemy* enemy) {
    PlaceEffect("darkEffect", enemy);
    enemy->Dark(static_cast<int>(skillValue));
    // Dark may just have killed the enemy, which leaves nothing to slow.
    if (!enemy->IsActiveInHierarchy()) return;
    // Legend cats slow for 2 s and epic ones for 1 s. skillValue2 is the share of speed taken
    // away: 0.3 leaves 70%.
    if (rarity == 3)
        enemy->Slow(2, skillValue2);
    else if (rarity == 2)
        enemy->Slow(1, skillValue2);
}
