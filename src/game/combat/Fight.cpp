// The fight: the per-frame order of living enemies, a normal enemy's pay, and the developer release of
// enemies before the stage loop runs.
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/combat/Fight.h"
#include "game/ui/Rewards.h"
#include "game/ui/SceneServices.h"
#include "game/combat/Enemy.h"
#include "game/core/NumberFormat.h"
#include "game/core/SafeMath.h"

// Rebuilds the walking order from nothing on each call. Inactive enemies are left out, and the
// stable sort keeps enemies at equal distance in their aliveEnemies order, so ties do not swap
// places from one call to the next. The electric chain reads its neighbours from this list.
void Fight::CheckEnemies() {
    sortEnemies.clear();
    for (Enemy* e : aliveEnemies)
        if (e->IsActiveInHierarchy()) sortEnemies.push_back(e);
    std::stable_sort(sortEnemies.begin(), sortEnemies.end(),
                     [](const Enemy* a, const Enemy* b) { return a->moveDistance > b->moveDistance; });
}

// The label is optional: when AddObj gives none, the kill is still announced and paid, since both
// happen outside the if.
void Fight::EnemyDie(eng::Vec3 position) {
    if (eng::Object* label = SceneServices::AddObj("plusCashText", SceneServices::Canvas250())) {
        SceneServices::PlaceOverWorld(label, position);
        SceneServices::SetLabelText(label, "+" + NumberFormat::MoneyForm(gm_.myInfo.dropCash));
        if (auto* l = label->Get<eng::Label>()) l->sortingOrder = 250;
        eng::Tweens& tw = gm_.GetScene().tweens();
        tw.MoveY(label, label->GetPosition().y + 0.4f, 0.4f).Ease(eng::Ease::OutExpo).OnComplete([label] {
            SceneServices::Despawn(label);
        });
    }
    if (onNormalKill) onNormalKill();  // the gift carrier's chance
    rewards_.CashTextProc(SafeMath::Mul(cashBoost ? 2 : 1, gm_.myInfo.dropCash));
}

void Fight::DevReleaseEnemies(int n) {
    struct Release {
        // A static coroutine with plain parameters keeps its own copies across every wait, where a
        // temporary lambda's captures would be gone after the first one.
        static eng::Routine Cor(GameManager* gm, int count) {
            for (int i = 0; i < count; ++i) {
                co_await eng::WaitSeconds(0.5);
                while (GameManager::isStop) co_await eng::NextFrame();
                // Takes the first inactive enemy among places 0 to 19, so the boss at 20 is never
                // released. If all are active, this turn passes without a release.
                for (int k = 0; k < 20 && k < static_cast<int>(gm->fight().enemies.size()); ++k) {
                    Enemy* e = gm->fight().enemies[static_cast<size_t>(k)];
                    if (e->activeSelf()) continue;
                    e->maxHp = gm->enemyHp;
                    gm->fight().aliveEnemies.push_back(e);
                    e->SetActive(true);
                    break;
                }
            }
        }
    };
    gm_.StartRoutine(Release::Cor(&gm_, n));
}
