// The stage loop: the stage routine (announcement, release of the wave or the boss), the watch
// routine that settles the wave, the first-run stage hooks and the hit points given at spawn.
#include "game/core/GameManager.h"
#include "game/board/Board.h"
#include "game/combat/Fight.h"
#include "game/core/SafeMath.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Scene.h"
#include "game/collection/CardRules.h"
#include "game/collection/Collection.h"
#include "game/collection/NewCatPanel.h"
#include "game/combat/Enemy.h"
#include "game/localisation/TextManager.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"
#include "game/ui/Rewards.h"

namespace {

// Seconds between two releases of a wave.
constexpr float kReleaseInterval = 0.5f;
// Seconds between two looks of the watch routine.
constexpr double kWatchInterval = 0.2;
// Seconds from the end of a wave to the next stage routine.
constexpr double kNextStageDelay = 3.0;

}  // namespace

void StageFlow::StartStageRoutine() {
    gm_.StopRoutine(stageRoutine);
    stageRoutine = gm_.StartRoutine(StageCor());
}

bool StageFlow::WaitsForFirstCat() const {
    return gm_.myInfo.rebirthCnt > 0 && gm_.myInfo.stage == 1 && board_.makeCats.empty();
}

BigInt StageFlow::SpawnEnemyHp() const {
    if (gm_.myInfo.rebirthCnt >= 1) return gm_.enemyHp * (4 * gm_.myInfo.rebirthCnt);
    return gm_.enemyHp;
}

BigInt StageFlow::SpawnBossHp() {
    BigInt hp = gm_.bossHp;
    if (isHpBooster) {
        hp = hp * 7 / 10;
        isHpBooster = false;
    }
    if (gm_.myInfo.rebirthCnt >= 1) hp = hp * (5 * gm_.myInfo.rebirthCnt);
    return hp;
}

void StageFlow::GrowHp() {
    if (gm_.hpIncrease.size() < 4) return;
    gm_.enemyHp = gm_.enemyHp * gm_.hpIncrease[0] / gm_.hpIncrease[1];
    gm_.bossHp = gm_.bossHp * gm_.hpIncrease[2] / gm_.hpIncrease[3];
    gm_.myInfo.enemyHpstr = gm_.enemyHp.ToString();
    gm_.myInfo.bossHpstr = gm_.bossHp.ToString();
}

// First-run hooks that run before the first wait of the stage routine.
void StageFlow::ApplyFirstRunHook() {
    const int stage = gm_.myInfo.stage;
    if (auto cnt = StageRules::FirstRunEnemyCnt(stage)) enemyCnt = std::min(*cnt, 20);
    // A newly deployed kind is announced, and the announcement gives a copy of its card.
    if (auto kind = StageRules::FirstRunKindUnlock(stage)) collection_.DeployKind(*kind);
    // The electric and dark elements open to draws; their normal kind is announced, not deployed.
    for (auto [at, mark, types, kind] : {std::array{201, 20, 5, 16}, std::array{301, 21, 6, 20}}) {
        if (stage != at || gm_.myInfo.tutorial == mark) continue;
        gm_.myInfo.tutorial = mark;
        gm_.myInfo.unlockedTypeCnt = types;
        CardRules::Grant(gm_.myInfo, kind, 1);
        if (collection_.newCatPanel) collection_.newCatPanel->SetInfo(kind);
        gm_.SaveMyInfo();
    }
}

void StageFlow::DeactivateAllEnemies() {
    for (Enemy* e : fight_.enemies)
        if (e && e->activeSelf()) e->SetActive(false);
}

eng::Routine StageFlow::StageCor() {
    isFail = false;
    enemiesHome = 0;
    fight_.aliveEnemies.clear();
    if (gm_.myInfo.rebirthCnt == 0) {
        ApplyFirstRunHook();
        if (tutorialStageHook) tutorialStageHook();
    } else {
        // A later run starts again with one field slot: its first waves are smaller, as the first
        // run's are, whether the stage follows a clear or a relaunch.
        enemyCnt = StageRules::RebirthRunEnemyCnt(gm_.myInfo.stage, rebirthEnemyCnt, laterRunEnemyCnt);
    }
    if (gm_.myInfo.stage == 3) {
        co_await eng::WaitSeconds(0.2);
        if (tutorialStage3Step) tutorialStage3Step();
    }
    co_await eng::WaitSeconds(1.0);
    while (gm_.isStop) co_await eng::NextFrame();
    while (isTutorial) co_await eng::NextFrame();

    const std::string stage = std::to_string(gm_.myInfo.stage);
    rewards_.BigTextProc(TextManager::Instance ? TextManager::Instance->GetOther(TextManager::kStageNumberRow, {stage})
                                               : stage);
    SetAlternativePathBoolean();
    HighlightStageDesc();
    isBossStage = gm_.myInfo.stage % 5 == 0;
    // After a rebirth the board is empty: the announced first wave waits for the player's first summon.
    while (WaitsForFirstCat() || gm_.isStop) co_await eng::NextFrame();

    co_await eng::WaitSeconds(1.0);
    DeactivateAllEnemies();

    if (isBossStage) {
        if (fight_.enemies.size() > 20 && fight_.enemies[20]) {
            Enemy* boss = fight_.enemies[20];
            boss->maxHp = SpawnBossHp();
            fight_.aliveEnemies.push_back(boss);
            boss->SetActive(true);
        }
        checkEnemyRoutine = gm_.StartRoutine(CheckEnemy());
        co_return;
    }

    int cnt = 0;
    float t = 0;
    const int waveSize = std::clamp(enemyCnt, 0, std::min<int>(20, static_cast<int>(fight_.enemies.size())));
    for (;;) {
        if (isFail || cnt >= waveSize) {
            checkEnemyRoutine = gm_.StartRoutine(CheckEnemy());
            co_return;
        }
        if (t >= kReleaseInterval) {
            t -= kReleaseInterval;
            Enemy* e = fight_.enemies[cnt];
            // A slot still in play is skipped this time and tried again half a second later.
            if (e && !e->activeSelf()) {
                e->maxHp = SpawnEnemyHp();
                fight_.aliveEnemies.push_back(e);
                ++cnt;
                e->SetActive(true);
            }
        }
        if (!gm_.isStop) t += gm_.GetScene().clock().deltaTime;
        co_await eng::NextFrame();
    }
}

eng::Routine StageFlow::CheckEnemy() {
    while (!fight_.aliveEnemies.empty()) co_await eng::WaitSeconds(kWatchInterval);
    if (isFail)
        StageFailProc();
    else
        StageClear();
    co_await eng::WaitSeconds(kNextStageDelay);
    StartStageRoutine();
    co_await eng::WaitSeconds(kNextStageDelay);
}
