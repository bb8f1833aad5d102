// Fight: the enemies of the scene and the road lists they walk, the order of the living ones, a normal
// enemy's pay, the electric chain and the boss skills' effects on the board.
#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"

class GameManager;
class Rewards;
class Cat;
class CatBoard;
class Enemy;
namespace eng {
class Object;
}  // namespace eng

class Fight {
 public:
  Fight(GameManager& gm, Rewards& rewards)
      : gm_(gm), rewards_(rewards) {}

  std::vector<Enemy*> enemies;        // the 21 scene enemies: 0..19 normal, 20 the boss
  std::vector<Enemy*> aliveEnemies;   // spawned this stage and still in play
  std::vector<Enemy*> sortEnemies;    // the active ones, furthest walked first (every frame)
  int enemyType = 0;                  // the element of the current stage
  std::vector<eng::Vec2> moveList, moveListAlt;  // the current map's roads
  std::vector<bool> alternativeMoveListFirst = std::vector<bool>(21, false);
  eng::Object* bulletView = nullptr;  // parent of bullets in flight
  eng::Object* enemyView = nullptr;   // parent of the enemies and their bars
  bool speedBoost = false;            // double attack rate (set by the boosts)
  bool cashBoost = false;             // double cash per kill (set by the boosts)
  // Told at each normal kill before its cash is paid (the gifts fill it: the carrier's chance).
  std::function<void()> onNormalKill;
  // Told when an enemy reaches the end of the road (the stage flow, above the fight, fills it).
  std::function<void()> onStageFail;
  // Frees the board's frozen cats when the ice boss leaves play (the board, above the fight, fills it).
  std::function<void()> unlockCats;
  // The board the cats stand on (the board, above the fight, is it; set when the subsystems are wired).
  CatBoard* catBoard = nullptr;

  void CheckEnemies();                // orders the living enemies by distance walked
  void EnemyDie(eng::Vec3 position);  // a normal enemy's pay
  // The electric chain from `enemy` back along the road (at most cnt enemies), each hit for the cat's
  // damage (SkillCats.cpp).
  std::vector<Enemy*> Electric(Cat* cat, Enemy* enemy, int cnt);
  void PoisonBossSkill(Enemy* boss);  // one minion at the boss (BossSkills.cpp)
  void IceSkill(Enemy* boss);         // freezes a field cat
  void DarkSkill();                   // a field cat loses a grade
  // Releases n enemies of the current stage's hit points onto the road, one every 0.5 s, for manual
  // play and tests before the stage loop runs (a developer operation; takes no part in play).
  void DevReleaseEnemies(int n);

 private:
  GameManager& gm_;
  Rewards& rewards_;
};
