// The game's clock: the wall-clock tick that raises OnTimeUpdate once per changed second, the
// one-second clock that keeps logOutTimes, and the return check with the offline bonus and the calls of
// the day change (the shop's DayOff, with the day shop).
#include "game/core/GameClock.h"

#include "engine/Context.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/WallClock.h"
#include "game/core/GameManager.h"
#include "game/core/OfflineBonus.h"

namespace {
constexpr float kFixedStep = 0.02f;
}  // namespace

LocalDateTime GameClock::GetGoogleDateTime() const {
    if (auto* clock = gm_.GetScene().ctx().wallClock) return LocalDateTime::FromEngine(clock->Now());
    return LocalDateTime::FromEngine(eng::SystemWallClock().Now());
}

void GameClock::UpdateTime() {
    now = GetGoogleDateTime();
    const int fields[6] = {now.second, now.minute, now.hour, now.day, now.month, now.year};
    bool changed = prevDateTime.size() != 6;
    for (size_t i = 0; i < 6 && !changed; ++i) changed = prevDateTime[i] != fields[i];
    if (!changed) return;
    prevDateTime.assign(std::begin(fields), std::end(fields));
    GameManager::OnTimeUpdate.Raise();
}

void GameClock::CheckTime() {
    if (returnBonusShowing && returnBonusShowing()) return;
    // A check still waiting its second is replaced, so two quick returns pay and change the day once.
    checkTimeCall.Kill();
    checkTimeCall = gm_.GetScene().tweens().DelayedCall(1.0f, [this] {
        if (returnBonusShowing && returnBonusShowing()) return;
        dayOffCall.Kill();
        const LocalDateTime nowTime = GetGoogleDateTime();
        const LocalDateTime logOut = ArrToDateTime(gm_.myInfo.logOutTimes);
        const int h = OfflineBonus::CountedHours(nowTime.SecondsSince(logOut));
        if (h >= 1 && onAbsence) onAbsence(h);
        // Only the day of the month counts: the same day number in another month is no change.
        if (nowTime.day != logOut.day && onDayOff) onDayOff();
        currentTime = nowTime;
        clockSet = true;
        gm_.myInfo.logOutTimes = DateTimeToArr(currentTime);
        ScheduleDayOff(currentTime.NextMidnight().SecondsSince(currentTime));
    }, /*realTime=*/true);
}

void GameClock::ScheduleDayOff(double delay) {
    dayOffCall = gm_.GetScene().tweens().DelayedCall(static_cast<float>(delay), [this] {
        if (onDayOff) onDayOff();
        // A game left running through several nights changes the day at each midnight. The wall clock
        // is read a minute on, so a call a little early cannot land on the midnight just passed.
        const LocalDateTime wall = GetGoogleDateTime();
        ScheduleDayOff(wall.AddSeconds(60).NextMidnight().SecondsSince(wall));
    }, /*realTime=*/true);
}

eng::Routine GameClock::TimeCor() {
    for (;;) {
        co_await eng::WaitRealSeconds(1);
        // Until the return check has measured the absence, logOutTimes keeps the last running moment.
        if (clockSet) {
            currentTime = currentTime.AddSeconds(1);
            gm_.myInfo.logOutTimes = DateTimeToArr(currentTime);
        }
        if (onClockSecond) onClockSecond();
    }
}

void GameClock::SetTimeScale(float scale) {
    auto& clock = gm_.GetScene().clock();
    clock.timeScale = scale * devSpeed;
    clock.fixedDeltaTime = clock.timeScale * kFixedStep;
}
