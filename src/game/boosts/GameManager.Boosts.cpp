// GameManager's side of the boosts: the flags that other subsystems read, the speed boost's routine
// restarts, the merge boost's sweep and the game-speed rule.
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "game/board/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"

namespace {
constexpr float kFixedStep = 0.02f;
}  // namespace

void GameManager::CashBoostOn() { cashBoost = true; }

void GameManager::SpeedBoostOn() {
    speedBoost = true;
    // A field cat's rhythm is fixed when its attack routine starts: one started without the boost is
    // restarted at the doubled rate. One already at that rate keeps going, so the once-a-second call
    // never pushes its next shot back.
    for (CatSlot* slot : fieldSlots) {
        Cat* cat = slot ? slot->cat : nullptr;
        if (!cat || !cat->attackRoutine.IsRunning()) continue;
        if (cat->attackRoutineInterval == cat->AttackInterval()) continue;
        cat->RestartAttackRoutine();
    }
}

void GameManager::MergeBoostOn() {
    autoMerge = true;
    std::vector<Cat*> cats;
    for (CatSlot* slot : makeSlots)
        if (slot && slot->cat && slot->cat->IsActiveInHierarchy()) cats.push_back(slot->cat);
    for (Cat* cat : cats) {
        CatSlot* slot = cat->catSlot;
        GetScene().tweens().DelayedCall(0.05f, [this, cat, slot] {
            // The cat may have been picked up, merged or moved in the meantime.
            if (!cat->IsActiveInHierarchy() || cat->catSlot != slot || !slot || cat->isUnion || cat == selectCat1)
                return;
            CatSetSlot(cat, slot, true);
        }, /*realTime=*/true);
    }
}

void GameManager::FastBoostOn() {
    fastBoost = true;
    SetGameSpeed();
}

void GameManager::FastBoostOff() {
    fastBoost = false;
    SetGameSpeed();
}

void GameManager::SetGameSpeed() { SetTimeScale(myInfo.fastGameSettingsValue == 1 && fastBoost ? 2.0f : 1.0f); }

void GameManager::CheckUpGameSpeed() {
    fastBoost = myInfo.fastGameSettingsValue == 1 && myInfo.boostTimes.size() > 2 && myInfo.boostTimes[2] > 0;
    SetGameSpeed();
}

void GameManager::SetTimeScale(float scale) {
    auto& clock = GetScene().clock();
    clock.timeScale = scale * devSpeed;
    clock.fixedDeltaTime = clock.timeScale * kFixedStep;
}
