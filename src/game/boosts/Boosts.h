// Boosts: the four timed boosts' switch-on operations and the game-speed rule. The flags they set are
// read by the board (auto merge) and the fight (cash and speed); the time scale itself is the game
// manager's, which the advert code also sets.
#pragma once

class GameManager;
class Board;
class Fight;
class GameClock;
class BoostPanel;

class Boosts {
 public:
  Boosts(GameManager& gm, GameClock& clock, Fight& fight, Board& board)
      : gm_(gm), clock_(clock), fight_(fight), board_(board) {}

  bool fastBoost = false;            // the fast boost has time (double speed with the fast setting on)
  BoostPanel* boostPanel = nullptr;  // the panel a boost button opens
  void CashBoostOn();
  void SpeedBoostOn();               // restarts the field cats' attack routines at the doubled rate
  void MergeBoostOn();               // places every make-slot cat again, so equal ones merge
  void FastBoostOn();
  void FastBoostOff();
  // Time scale 2 while the fast boost runs with the fast setting on, else 1; the fixed step follows.
  void SetGameSpeed();
  // fastBoost from the fast boost's time and the setting, then SetGameSpeed (once per second).
  void CheckUpGameSpeed();
  // The scene-start step: the fast boost as the record has it, and the speed it gives.
  void StartAtSceneStart();

 private:
  GameManager& gm_;
  GameClock& clock_;
  Fight& fight_;
  Board& board_;
};
