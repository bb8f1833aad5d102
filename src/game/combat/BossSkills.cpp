// The boss skills: the routine that uses a boss's element skill on its period while it walks, the six
// skills (heal, minions, freezing a cat, none for wind, the dash, knocking a cat down a grade) and
// their board-side parts on the game manager.
#include <string>
#include <vector>

#include "engine/PoolManager.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/combat/Cat.h"
#include "game/combat/CatBoard.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyImage.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"
#include "game/ui/FadeText.h"
#include "game/ui/SceneServices.h"

namespace {

// Seconds between two uses of a boss's skill, by element; 0: no skill.
float SkillPeriod(int type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
            return 8.0f;
        case 5:
            return 7.0f;
        case 6:
            return 10.0f;
        default:
            return 0.0f;
    }
}

// Holds a skill's step until the game runs again.
eng::Routine WhenRunning(std::function<void()> fn) {
    while (GameManager::isStop) co_await eng::NextFrame();
    fn();
}

// Skill delays count real seconds: the game speed does not change them. A step that falls due while
// a panel or a full screen holds the game paused waits until the game runs again, so a heal, a minion,
// a freeze or a knock-down never lands behind a panel.
void After(Enemy& boss, float seconds, std::function<void()> fn) {
    boss.GetScene().tweens().DelayedCall(seconds, [fn = std::move(fn)]() mutable {
        GameManager* gm = GameManager::Instance;
        if (!GameManager::isStop || !gm)
            fn();
        else
            gm->StartRoutine(WhenRunning(std::move(fn)));
    }, true);
}

// The period counts game time while the game runs: a boss's skill waits, like everything else in the
// fight, while a panel or a full screen holds the game paused.
eng::Routine BossSkillCor(Enemy* boss) {
    const float period = SkillPeriod(boss->type);
    if (period <= 0) co_return;
    for (;;) {
        double t = 0;
        while (t < period) {
            co_await eng::NextFrame();
            if (!GameManager::isStop) t += boss->GetScene().clock().deltaTime;
        }
        boss->UseBossSkill();
    }
}

}  // namespace

void Enemy::StartBossSkill() {
    StartRoutine(BossSkillCor(this));
}

void Enemy::UseBossSkill() {
    switch (type) {
        case 1:
            FireBossSkill();
            break;
        case 2:
            PoisonBossSkill();
            break;
        case 3:
            IceBossSkill();
            break;
        case 4:
            WindBossSkill();
            break;
        case 5:
            LightBossSkill();
            break;
        case 6:
            DarkBossSkill();
            break;
        default:
            break;
    }
}

void Enemy::FireBossSkill() {
    const BigInt heal = maxHp * 10 / 100;
    if (curHp + heal >= maxHp) return;
    moveSpeed = 0;
    After(*this, 0.5f, [this, heal] {
        curHp += heal;
        if (enemyImage && maxHp.Sign() > 0)
            enemyImage->fillImage->fillAmount = static_cast<float>(curHp.ToDouble() / maxHp.ToDouble());
        ShowHeal(heal);
    });
    After(*this, 1.0f, [this] { moveSpeed = 3; });
}

void Enemy::ShowHeal(const BigInt& heal) {
    if (!IsActiveInHierarchy()) return;
    const eng::Color green = eng::Color::FromBytes(120, 235, 110);
    if (eng::Object* shown = SceneServices::AddFadeText("+" + NumberFormat::DamageForm(heal), this, -1)) {
        if (auto* text = dynamic_cast<FadeText*>(shown); text && text->text) text->text->color = green;
    }
    // A soft green burst swells behind the boss and fades.
    if (!healGlow) {
        healGlow = GetScene().Create<eng::Object>("HealGlow", this);
        auto* sprite = healGlow->Add<eng::Sprite>();
        sprite->picture = "ui/light";
        sprite->shape = eng::Shape::Circle;
        sprite->sortingOrder = sprite_->sortingOrder - 1;
    }
    auto* sprite = healGlow->Get<eng::Sprite>();
    healGlowTween_.Kill(/*complete=*/true);
    // Paler than the text, so the burst reads as light on the green field.
    sprite->color = eng::Color::FromBytes(200, 255, 185, 0);
    sprite->size = sprite_->size * 2.0f;
    healGlow->localScale = {0.7f, 0.7f, 1};
    healGlow->SetActive(true);
    auto& tweens = GetScene().tweens();
    healGlowTween_ = tweens.Sequence()
                         .Append(tweens.Fade(sprite, 1.0f, 0.15f))
                         .Join(tweens.Scale(healGlow, 1.0f, 0.5f).Ease(eng::Ease::OutQuad))
                         .Append(tweens.Fade(sprite, 0.0f, 0.35f))
                         .OnComplete([this] { healGlow->SetActive(false); })
                         .Link(this);
}

void Enemy::PoisonBossSkill() {
    moveSpeed = 0;
    auto spawn = [this] {
        if (IsActiveInHierarchy() && GameManager::Instance)
            GameManager::Instance->fight().PoisonBossSkill(this);
    };
    After(*this, 0.5f, spawn);
    After(*this, 1.0f, spawn);
    After(*this, 1.5f, [this] { moveSpeed = 3; });
}

void Enemy::IceBossSkill() {
    if (GameManager::Instance) GameManager::Instance->fight().IceSkill(this);
}

void Enemy::WindBossSkill() {}

void Enemy::LightBossSkill() {
    moveSpeed = 30;
    After(*this, 0.2f, [this] { moveSpeed = 3; });
}

void Enemy::DarkBossSkill() {
    // A panel opened during the wind-up: the grade is lost once the game runs again.
    After(*this, 0.5f, [] {
        if (auto* gm = GameManager::Instance) gm->fight().DarkSkill();
    });
    moveSpeed = 0;
    After(*this, 1.5f, [this] { moveSpeed = 3; });
}

void Fight::PoisonBossSkill(Enemy* boss) {
    if (!boss || !boss->IsActiveInHierarchy()) return;
    Enemy* minion = nullptr;
    for (Enemy* e : enemies) {
        if (e && !e->activeSelf()) {
            minion = e;
            break;
        }
    }
    if (!minion) return;
    minion->maxHp = boss->curHp * 15 / 100;
    minion->curPos = boss->curPos;
    aliveEnemies.push_back(minion);
    minion->SetActive(true);
    // The minion walks on from the boss's place along the boss's own road (its index may belong to the
    // other road of the wave, whose waypoints lie elsewhere).
    minion->moveList = boss->moveList;
    minion->SetPosition(boss->GetPosition());
}

void Fight::IceSkill(Enemy* boss) {
    if (gm_.isStop) return;
    std::vector<Cat*> candidates;
    for (Cat* cat : catBoard->FieldCats())
        if (!cat->isLock && cat != catBoard->DraggedCat()) candidates.push_back(cat);
    if (!candidates.empty()) {
        boss->moveSpeed = 0;
        After(*boss, 0.5f, [this, boss, candidates] {
            Cat* cat = candidates[static_cast<size_t>(
                gm_.GetScene().random().Range(0, static_cast<int>(candidates.size())))];
            // The cat may have left the field (merged, moved or recycled) during the wind-up.
            const bool onField = cat->IsActiveInHierarchy() && cat->catSlot && !cat->isMakeSlot;
            if (cat == catBoard->DraggedCat() || !onField || !boss->IsActiveInHierarchy()) return;
            cat->isLock = true;
            if (eng::Object* mark = SceneServices::AddObj("Silence", cat)) {
                mark->localPosition = {0, 0.55f, 0};
                cat->silenceObj = mark;
            }
        });
    }
    After(*boss, 1.5f, [boss] { boss->moveSpeed = 3; });
}

void Fight::DarkSkill() {
    const std::vector<Cat*> cats = catBoard->FieldCats();
    if (cats.empty()) return;
    cats[static_cast<size_t>(gm_.GetScene().random().Range(0, static_cast<int>(cats.size())))]->DownGrade();
}

void RegisterBossSkillObjects(eng::Scene& scene) {
    if (scene.pools().HasTemplate("Silence")) return;
    scene.pools().RegisterTemplate("Silence", [](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        auto* obj = s.Create<eng::Object>("Silence", holder);
        auto* sprite = obj->Add<eng::Sprite>();
        sprite->picture = "ui/silence";
        sprite->shape = eng::Shape::Circle;
        sprite->color =
            SceneServices::ArtAvailable() ? eng::Color::White() : eng::Color::FromBytes(120, 200, 255, 200);
        sprite->size = {0.7f, 0.7f};
        sprite->sortingOrder = 150;
        return obj;
    });
}
