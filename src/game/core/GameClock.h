// GameClock: the wall-clock tick of every frame, the one-second clock that keeps logOutTimes, the return
// check (the absence and the day change) and the game's time scale.
#pragma once

#include <functional>
#include <vector>

#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "game/core/DateArray.h"

class GameManager;

class GameClock {
 public:
  explicit GameClock(GameManager& gm) : gm_(gm) {}

  LocalDateTime currentTime;       // the game's running clock
  LocalDateTime dayShopResetTime;  // working copies of the record's date arrays
  LocalDateTime freeBoxTime;
  LocalDateTime now;               // the wall clock read this frame
  std::vector<int> prevDateTime = std::vector<int>(6, 0);  // second, minute, hour, day, month, year
  // The device's local time now.
  LocalDateTime GetGoogleDateTime() const;
  // The wall-clock tick of every frame: reads `now` and raises OnTimeUpdate once per new second,
  // also while the game is paused.
  void UpdateTime();
  // The return check: after 1 s of real time, the offline bonus for hours away and the day change
  // (a newer check replaces one still waiting).
  void CheckTime();
  eng::TweenHandle checkTimeCall;  // the return check waiting its second
  eng::TweenHandle dayOffCall;     // the day change at the next midnight
  bool clockSet = false;           // the return check has set currentTime; the clock may write logOutTimes
  eng::Routine TimeCor();          // the one-second clock: currentTime, logOutTimes, the game speed
  void ScheduleDayOff(double delay);  // the day change after `delay` real seconds, then every midnight
  float devSpeed = 1;              // developer factor on every time scale (autoplay; 1 in play)
  // The engine's time scale = scale × devSpeed, the fixed step 0.02 s × that.
  void SetTimeScale(float scale);

  // What the clock tells the subsystems above it; the game manager fills these when it wires them.
  std::function<void()> onClockSecond;     // each second of the one-second clock (the boosts' speed check)
  std::function<void()> onDayOff;          // the day change (the shop's new offers and free box)
  // Whether the reconnection bonus is showing (a return check waits for it to close).
  std::function<bool()> returnBonusShowing;
  // An absence of `hours` (at least one) measured by the return check (the reconnection bonus).
  std::function<void(int hours)> onAbsence;

 private:
  GameManager& gm_;
};
