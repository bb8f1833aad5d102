// StageFlow: the stage loop (one stage: announcement, release, the watch of the wave), a stage's
// clear and failure, the row of five stages, the chapter's map, the boss fights and the rebirth.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "game/core/BigInt.h"

class GameManager;
class Rewards;
class PanelStack;
class Board;
class Fight;
class Collection;
class Shop;
class Map;
class StageView;
class StageDesc;
class ChapterPanel;
class RebirthPanel;
namespace eng {
class Image;
}  // namespace eng

class StageFlow {
 public:
  StageFlow(GameManager& gm, PanelStack& panelStack, Rewards& rewards, Board& board, Fight& fight, Collection& collection, Shop& shop)
      : gm_(gm), panelStack_(panelStack), rewards_(rewards), board_(board), fight_(fight), collection_(collection), shop_(shop) {}

  // --- the map ---
  Map* map = nullptr;                 // the live map object
  void LoadMap();                     // the chapter's map: slots and roads (chapter 0's on error)
  void SetAlternativePathBoolean();   // which road each of the 21 enemies takes this wave

  // --- stages and chapters ---
  int enemyCnt = 20;             // normal enemies of a wave (at most 20); the scene's value at start
  int laterRunEnemyCnt = 20;     // the wave size of a later run's stages past the ramp (the scene's)
  // Wave sizes of stages 1, 2, ... in a run after a rebirth (the scene's ramp; empty: none).
  std::vector<int> rebirthEnemyCnt;
  // Failures of one stage in a row in a run after a rebirth; the third tells the player what gets
  // past it (crowd-hitting kinds) once.
  int failStreakStage = 0;
  int failStreak = 0;
  bool crowdHintShown = false;
  // True while the first stage of a run after a rebirth waits for the player's first summon.
  bool WaitsForFirstCat() const;
  bool isBossStage = false;      // the stage being played is a boss stage
  bool isFail = false;           // an enemy reached the end in this stage
  int enemiesHome = 0;           // how many enemies reached the end in this stage
  bool isHpBooster = false;      // the next boss starts at 70 % of its hit points
  bool isTutorial = false;       // a tutorial step is in progress: the stage waits
  eng::RoutineHandle stageRoutine, checkEnemyRoutine;
  // The first run's lessons at the start of a stage, and stage 3's step after its wait: the tutorial,
  // above the stages, fills them in when the subsystems are wired.
  std::function<void()> tutorialStageHook, tutorialStage3Step;
  // The advert gift the last failure offers: 0 none, 3 the consolation gift, 4 the boss retry. The
  // advert gift panel shows that offer.
  int failGiftOffer = 0;
  // Shows the advert gift panel with `offer` when it is above 0; false when the scene has no such
  // panel (the gifts, above the stages, fill it in when the subsystems are wired).
  std::function<bool(int offer)> offerFailGift;
  StageView* stageView = nullptr;       // the stage row, reward gauge, boss button and fail flash
  std::vector<StageDesc*> stageDescs;   // the five stage icons of the row, in order
  ChapterPanel* chapterPanel = nullptr;
  eng::Routine StageCor();        // one stage: announcement, release, then the watch routine
  eng::Routine CheckEnemy();      // watches the wave until no spawned enemy is left
  void StartStageRoutine();       // starts StageCor and keeps its handle in stageRoutine
  void StageClear();
  void StageClearBtnClick();
  void StageFail();               // an enemy reached the end of the road
  void StageFailProc();           // the failure handling once the failed wave is over
  void BossFightBtnClick();
  void BossRetry();               // the boss-retry reward: the boss again at 70 % of its hit points
  void BossDie();                 // the boss reward
  void ChangeFightBossSign();
  void SetStageDesc();
  void HighlightStageDesc();      // the current stage's icon white, the others grey; sets enemyType
  void NextStageSet();
  void NextChapterProc();
  bool CheckLastStage();
  void ChangeMap();
  void SetRewardGaugeAtStart();
  // Hit points of the next normal enemy and boss as spawned (rebirth factors, the retry's 70 %).
  BigInt SpawnEnemyHp() const;
  BigInt SpawnBossHp();
  // Grows enemyHp and bossHp by hpIncrease and stores them in the record.
  void GrowHp();
  void ApplyFirstRunHook();       // the first-run hook of the current stage (kind unlocks, wave size)
  void DeactivateAllEnemies();    // every one of the 21 enemy objects
  void FadeInOutAnimation(eng::Image* image);  // the pulsing glow of the boss-fight button
  void BuildStages();             // the stage pieces of the scene, after the board (creation step)
  void ShowStagesAtStart();       // the row, its colours and the boss-fight sign as stored
  void StartStagesAtSceneStart(); // the reward gauge, and the stage loop at the end of the first frame
  void StopStages();              // unsubscribes the boss-fight sign (destruction)
  // Rebirth (Rebirth.cpp): the panel at lastStage, and the reset once its legend
  // boxes are opened: stage 1 of chapter 0, an empty board, basic summon values and upgrade cards,
  // +2000 diamonds; cards, currencies and the collection carry over.
  RebirthPanel* rebirthPanel = nullptr;
  void Rebirth();
  // Shows the rebirth panel (at lastStage, and at start-up while a rebirth waits for its boxes).
  void ShowRebirthPanel();
  // Carries an announced rebirth on: the next legend box, or the reset once none is left.
  void ContinueRebirth();
  // The start-up step of an announced rebirth: the reset at once when no box is left, else the game
  // waits behind the panel again.
  void ResumeRebirthAtStart();
  // Runs what a closed boss box owes (MyInfo::rowChange): the next row of stages or the next chapter.
  void RunRowChange();
  // At start-up: replays a row change or a chapter move that a quit interrupted.
  void ReplayRowChangeAtStart();
  int fightSignSubscription = 0;  // ChangeFightBossSign on TextManager::UpdateTextFont

 private:
  GameManager& gm_;
  PanelStack& panelStack_;
  Rewards& rewards_;
  Board& board_;
  Fight& fight_;
  Collection& collection_;
  Shop& shop_;
};
