// The enemy: activation, walking, damage, death and deactivation.
#include "game/combat/Enemy.h"

#include <algorithm>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/Fight.h"
#include "game/ui/SceneServices.h"
#include "game/combat/BoardLayers.h"
#include "game/combat/Cat.h"
#include "game/combat/ElementArt.h"
#include "game/combat/EnemyImage.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"

// Runs an enemy through repeated activations of the same object. OnEnable puts it at the start of
// its road with full hit points, Update walks it from waypoint to waypoint, and both TakeDamage
// forms end in ApplyDamage, which calls Die when nothing is left. Die finishes by deactivating the
// object, and OnDisable takes it off the fight's aliveEnemies list. The ready flag, id, maxHp and
// the fight's enemyType must be set before an activation, because OnEnable reads them.
void Enemy::Awake() {
    tag = "Enemy";
    layer = BoardLayers::Enemy();
    auto* col = Add<eng::CircleCollider>();
    col->radius = kRadius;
    sprite_ = Add<eng::Sprite>();
    sprite_->shape = eng::Shape::Circle;
    sprite_->size = {0.9f, 0.9f};
    sprite_->sortingOrder = 50;
}

// Without a game manager, with Index outside the flag list or with an empty alternative road, the
// main road is used.
void Enemy::SetRoad() {
    GameManager* gm = GameManager::Instance;
    bool alt = gm && Index >= 0 && Index < static_cast<int>(gm->fight().alternativeMoveListFirst.size()) &&
               gm->fight().alternativeMoveListFirst[static_cast<size_t>(Index)];
    moveList = (alt && !moveListAlternative.empty()) ? moveListAlternative : moveListMain;
}

void Enemy::OnEnable() {
    if (!ready) return;  // the scene object is being made, not released
    GameManager* gm = GameManager::Instance;
    type = gm ? gm->fight().enemyType : 0;
    SetRoad();
    if (!moveList.empty()) SetPosition({moveList[0].x, moveList[0].y, 0});
    slowRoutine = {};
    stunRoutine = {};
    poisonRoutine = {};
    curHp = maxHp;

    bool boss = id == 1;
    // An element outside 0..6 is drawn as none, but type itself keeps its value.
    int t = (type >= 0 && type <= 6) ? type : 0;
    sprite_->picture = std::string(boss ? "boss/" : "enemy/") + ElementArtName(t);
    sprite_->color = SceneServices::ArtAvailable()
                         ? eng::Color::White()
                         : (t == 0 ? eng::Color::FromBytes(200, 184, 166) : SceneServices::TypeColor(t));
    // The boss picture is drawn well above an enemy's size so it reads as the stage's big foe.
    sprite_->size = boss ? eng::Vec2{1.9f, 1.9f} : eng::Vec2{0.9f, 0.9f};
    Get<eng::CircleCollider>()->radius = boss ? kBossRadius : kRadius;
    if (enemyImage) {
        enemyImage->SetPosition(GetPosition() +
                                eng::Vec3(0, boss ? EnemyImage::kOffsetY + 0.45f : EnemyImage::kOffsetY, 0));
        enemyImage->SetActive(true);
        enemyImage->SetElement(t, boss);
        enemyImage->fillImage->fillAmount = 1;
    }
    moveDistance = 0;
    moveflag = true;
    moveSpeed = BaseSpeed();
    // Comes last so that the boss's skill starts with position, hit points and speed already set.
    if (boss && type > 0 && onBossActivated) onBossActivated(*this);
}

void Enemy::OnDisable() {
    if (!ready) return;
    slowRoutine = {};
    stunRoutine = {};
    poisonRoutine = {};
    healGlowTween_.Kill(/*complete=*/true);
    GameManager* gm = GameManager::Instance;
    // Needed here as well as in Die, because a boss that reaches the end of the road is
    // deactivated without dying.
    if (id == 1 && type == 3 && gm && gm->fight().unlockCats) gm->fight().unlockCats();
    moveSpeed = 3;
    // OnEnable doesn't reset this, so without it a reused enemy would head from the start straight
    // for a later waypoint.
    curPos = 0;
    if (enemyImage) enemyImage->SetActive(false);
    // The list shrinks during the call, so a loop that may kill enemies must not walk aliveEnemies
    // directly.
    if (gm) std::erase(gm->fight().aliveEnemies, this);
}

void Enemy::OnDestroy() {
    // The bar is not a child of the enemy, so it has to be destroyed separately, unless it has
    // already gone.
    if (enemyImage && !enemyImage->IsDestroyed()) GetScene().Destroy(enemyImage);
}

void Enemy::Update() {
    float dt = GetScene().clock().deltaTime;
    if (enemyImage)
        enemyImage->SetPosition(
            GetPosition() + eng::Vec3(0, id == 1 ? EnemyImage::kOffsetY + 0.45f : EnemyImage::kOffsetY, 0));
    if (moveflag) moveDistance += moveSpeed * dt;  // credited even while paused, as the ordering always was
    if (GameManager::isStop || !moveflag || curPos >= static_cast<int>(moveList.size())) return;
    eng::Vec2 pos = GetPosition().xy();
    eng::Vec2 goal = moveList[static_cast<size_t>(curPos)];
    eng::Vec2 to = goal - pos;
    float dist = to.Length();
    float step = moveSpeed * dt;
    // Landing exactly on the goal prevents overshoot and a division by zero when already there.
    // With a step of 0.3 and 0.2 to go, the remaining 0.1 is dropped.
    eng::Vec2 next = (dist <= step) ? goal : pos + to * (step / dist);
    SetPosition({next.x, next.y, 0});
    if ((goal - next).SqrLength() < 0.001f) ++curPos;
}

float Enemy::HpFill() const {
    if (maxHp.Sign() <= 0 || curHp.Sign() <= 0) return 0;
    // Multiplying first keeps the fraction: 199 of 300 gives 19900 / 300 = 66, so 0.66.
    BigInt percent = curHp * 100 / maxHp;
    return static_cast<float>(percent.ToDouble()) / 100.0f;
}

void Enemy::ApplyDamage(const BigInt& dealt, int colorIndex, float scale, const std::string* shown) {
    curHp -= dealt;
    if (curHp.Sign() > 0) {
        if (enemyImage) enemyImage->fillImage->fillAmount = HpFill();
    } else {
        Die();
    }
    // A null shown means the text is formatted from dmgStr, so the caller must fill that first.
    if (shown) {
        showStr = *shown;
    } else {
        showStr = NumberFormat::DamageForm(dmgStr);
    }
    if (eng::Object* text = SceneServices::AddFadeText(showStr, this, colorIndex)) {
        if (scale != 1.0f) text->localScale = {scale, scale, 1};
    }
}

void Enemy::TakeDamage(Cat* cat, const BigInt& damage) {
    cat->Skill(this);
    if (!IsActiveInHierarchy()) return;  // the skill already removed this enemy
    // An enemy of type 0 matches no cat element and takes full damage. On a match, 100 becomes 50
    // and the number uses colour 0.
    bool same = type == cat->type;
    BigInt dealt = same ? damage / 2 : damage;
    const Cat::DamageTexts& texts = cat->DamageText(dealt);
    dmgStr = texts.digits;
    ApplyDamage(dealt, same ? 0 : cat->type, 1.0f, &texts.shown);
}

void Enemy::TakeDamage(int damageType, const BigInt& damage, float scale) {
    if (!IsActiveInHierarchy()) return;
    bool same = type == damageType;
    BigInt dealt = same ? damage / 2 : damage;
    dmgStr = dealt.ToString();
    ApplyDamage(dealt, same ? 0 : damageType, scale, nullptr);
}

void Enemy::Die() {
    if (!IsActiveInHierarchy()) return;  // a second blow in the same moment pays nothing more
    slowRoutine = {};
    stunRoutine = {};
    poisonRoutine = {};
    GameManager* gm = GameManager::Instance;
    eng::Vec3 pos = GetPosition();
    if (eng::Object* fx = SceneServices::AddObj("dieEffect")) fx->SetPosition(pos);
    if (id == 1) {
        if (type == 3 && gm && gm->fight().unlockCats) gm->fight().unlockCats();
    } else if (gm) {
        // The enemy is still active and listed in aliveEnemies during this call, since
        // deactivation comes after it.
        gm->fight().EnemyDie(pos);
    }
    SetActive(false);
}
