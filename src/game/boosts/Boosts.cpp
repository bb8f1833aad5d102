// The boosts: the flags that other subsystems read, the speed boost's routine restarts, the merge
// boost's sweep and the game-speed rule.
#include "game/boosts/Boosts.h"

#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/Fight.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"

void Boosts::CashBoostOn() {
    fight_.cashBoost = true;
}

void Boosts::SpeedBoostOn() {
    fight_.speedBoost = true;
    // A field cat's rhythm is fixed when its attack routine starts: one started without the boost is
    // restarted at the doubled rate. One already at that rate keeps going, so the once-a-second call
    // never pushes its next shot back.
    for (CatSlot* slot : board_.fieldSlots) {
        Cat* cat = slot ? slot->cat : nullptr;
        if (!cat || !cat->attackRoutine.IsRunning()) continue;
        if (cat->attackRoutineInterval == cat->AttackInterval()) continue;
        cat->RestartAttackRoutine();
    }
}

void Boosts::MergeBoostOn() {
    board_.autoMerge = true;
    std::vector<Cat*> cats;
    for (CatSlot* slot : board_.makeSlots)
        if (slot && slot->cat && slot->cat->IsActiveInHierarchy()) cats.push_back(slot->cat);
    for (Cat* cat : cats) {
        CatSlot* slot = cat->catSlot;
        gm_.GetScene().tweens().DelayedCall(
            0.05f,
            [this, cat, slot] {
                // The cat may have been picked up, merged or moved in the meantime.
                if (!cat->IsActiveInHierarchy() || cat->catSlot != slot || !slot || cat->isUnion ||
                    cat == board_.selectCat1)
                    return;
                board_.CatSetSlot(cat, slot, true);
            },
            /*realTime=*/true);
    }
}

void Boosts::FastBoostOn() {
    fastBoost = true;
    SetGameSpeed();
}

void Boosts::FastBoostOff() {
    fastBoost = false;
    SetGameSpeed();
}

void Boosts::SetGameSpeed() {
    clock_.SetTimeScale(gm_.myInfo.fastGameSettingsValue == 1 && fastBoost ? 2.0f : 1.0f);
}

void Boosts::CheckUpGameSpeed() {
    const MyInfo& info = gm_.myInfo;
    fastBoost = info.fastGameSettingsValue == 1 && info.boostTimes.size() > 2 && info.boostTimes[2] > 0;
    SetGameSpeed();
}

void Boosts::StartAtSceneStart() {
    const MyInfo& info = gm_.myInfo;
    fastBoost = info.boostTimes.size() > 2 && info.boostTimes[2] >= 1;
    SetGameSpeed();
}
