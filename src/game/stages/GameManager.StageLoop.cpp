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

void GameManager::StartStageRoutine() {
    StopRoutine(stageRoutine);
    stageRoutine = StartRoutine(StageCor());
}

bool GameManager::WaitsForFirstCat() const {
    return myInfo.rebirthCnt > 0 && myInfo.stage == 1 && board().makeCats.empty();
}

BigInt GameManager::SpawnEnemyHp() const {
    if (myInfo.rebirthCnt >= 1) return enemyHp * (4 * myInfo.rebirthCnt);
    return enemyHp;
}

BigInt GameManager::SpawnBossHp() {
    BigInt hp = bossHp;
    if (isHpBooster) {
        hp = hp * 7 / 10;
        isHpBooster = false;
    }
    if (myInfo.rebirthCnt >= 1) hp = hp * (5 * myInfo.rebirthCnt);
    return hp;
}

void GameManager::GrowHp() {
    if (hpIncrease.size() < 4) return;
    enemyHp = enemyHp * hpIncrease[0] / hpIncrease[1];
    bossHp = bossHp * hpIncrease[2] / hpIncrease[3];
    myInfo.enemyHpstr = enemyHp.ToString();
    myInfo.bossHpstr = bossHp.ToString();
}

// First-run hooks that run before the first wait of the stage routine.
void GameManager::ApplyFirstRunHook() {
    const int stage = myInfo.stage;
    if (auto cnt = StageRules::FirstRunEnemyCnt(stage)) enemyCnt = std::min(*cnt, 20);
    // A newly deployed kind is announced, and the announcement gives a copy of its card.
    if (auto kind = StageRules::FirstRunKindUnlock(stage)) collection().DeployKind(*kind);
    // The electric and dark elements open to draws; their normal kind is announced, not deployed.
    for (auto [at, mark, types, kind] : {std::array{201, 20, 5, 16}, std::array{301, 21, 6, 20}}) {
        if (stage != at || myInfo.tutorial == mark) continue;
        myInfo.tutorial = mark;
        myInfo.unlockedTypeCnt = types;
        CardRules::Grant(myInfo, kind, 1);
        if (collection().newCatPanel) collection().newCatPanel->SetInfo(kind);
        SaveMyInfo();
    }
}

void GameManager::DeactivateAllEnemies() {
    for (Enemy* e : fight().enemies)
        if (e && e->activeSelf()) e->SetActive(false);
}

eng::Routine GameManager::StageCor() {
    isFail = false;
    fight().aliveEnemies.clear();
    if (myInfo.rebirthCnt == 0) {
        ApplyFirstRunHook();
        if (tutorialStageHook) tutorialStageHook();
    } else {
        // A later run starts again with one field slot: its first waves are smaller, as the first
        // run's are, whether the stage follows a clear or a relaunch.
        enemyCnt = StageRules::RebirthRunEnemyCnt(myInfo.stage, rebirthEnemyCnt, sceneEnemyCnt);
    }
    if (myInfo.stage == 3) {
        co_await eng::WaitSeconds(0.2);
        if (tutorialStage3Step) tutorialStage3Step();
    }
    co_await eng::WaitSeconds(1.0);
    while (isStop) co_await eng::NextFrame();
    while (isTutorial) co_await eng::NextFrame();

    std::string word = TextManager::Instance ? TextManager::Instance->GetOther(1) : std::string();
    rewards().BigTextProc(word + " " + std::to_string(myInfo.stage));
    SetAlternativePathBoolean();
    HighlightStageDesc();
    isBossStage = myInfo.stage % 5 == 0;
    // After a rebirth the board is empty: the announced first wave waits for the player's first summon.
    while (WaitsForFirstCat() || isStop) co_await eng::NextFrame();

    co_await eng::WaitSeconds(1.0);
    DeactivateAllEnemies();

    if (isBossStage) {
        if (fight().enemies.size() > 20 && fight().enemies[20]) {
            Enemy* boss = fight().enemies[20];
            boss->maxHp = SpawnBossHp();
            fight().aliveEnemies.push_back(boss);
            boss->SetActive(true);
        }
        checkEnemyRoutine = StartRoutine(CheckEnemy());
        co_return;
    }

    int cnt = 0;
    float t = 0;
    const int waveSize = std::clamp(enemyCnt, 0, std::min<int>(20, static_cast<int>(fight().enemies.size())));
    for (;;) {
        if (isFail || cnt >= waveSize) {
            checkEnemyRoutine = StartRoutine(CheckEnemy());
            co_return;
        }
        if (t >= kReleaseInterval) {
            t -= kReleaseInterval;
            Enemy* e = fight().enemies[cnt];
            // A slot still in play is skipped this time and tried again half a second later.
            if (e && !e->activeSelf()) {
                e->maxHp = SpawnEnemyHp();
                fight().aliveEnemies.push_back(e);
                ++cnt;
                e->SetActive(true);
            }
        }
        if (!isStop) t += GetScene().clock().deltaTime;
        co_await eng::NextFrame();
    }
}

eng::Routine GameManager::CheckEnemy() {
    while (!fight().aliveEnemies.empty()) co_await eng::WaitSeconds(kWatchInterval);
    if (isFail)
        StageFailProc();
    else
        StageClear();
    co_await eng::WaitSeconds(kNextStageDelay);
    StartStageRoutine();
    co_await eng::WaitSeconds(kNextStageDelay);
}
