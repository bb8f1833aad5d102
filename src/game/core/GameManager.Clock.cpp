// GameManager's clock: the wall-clock tick that raises OnTimeUpdate once per changed second, the
// one-second clock that keeps logOutTimes, and the return check with the offline bonus and the calls of
// the day change (DayOff, with the day shop).
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "game/ads/ReconnectionPanel.h"
#include "game/core/GameManager.h"
#include "game/core/OfflineBonus.h"

namespace {
constexpr float kFixedStep = 0.02f;
}  // namespace

void GameManager::UpdateTime() {
    now = GetGoogleDateTime();
    const int fields[6] = {now.second, now.minute, now.hour, now.day, now.month, now.year};
    bool changed = prevDateTime.size() != 6;
    for (size_t i = 0; i < 6 && !changed; ++i) changed = prevDateTime[i] != fields[i];
    if (!changed) return;
    prevDateTime.assign(std::begin(fields), std::end(fields));
    OnTimeUpdate.Raise();
}

void GameManager::CheckTime() {
    if (reconnectionPanel && reconnectionPanel->activeSelf()) return;
    // A check still waiting its second is replaced, so two quick returns pay and change the day once.
    checkTimeCall.Kill();
    checkTimeCall = GetScene().tweens().DelayedCall(1.0f, [this] {
        if (reconnectionPanel && reconnectionPanel->activeSelf()) return;
        dayOffCall.Kill();
        const LocalDateTime nowTime = GetGoogleDateTime();
        const LocalDateTime logOut = ArrToDateTime(myInfo.logOutTimes);
        const int h = OfflineBonus::CountedHours(nowTime.SecondsSince(logOut));
        if (h >= 1 && reconnectionPanel) {
            const int kind = GetScene().random().Range(0, 3);
            reconnectionPanel->id = kind;
            ReconnectionBonus(OfflineBonus::Amount(h, kind, myInfo.makeCash));
        }
        // Only the day of the month counts: the same day number in another month is no change.
        if (nowTime.day != logOut.day && onDayOff) onDayOff();
        currentTime = nowTime;
        clockSet = true;
        myInfo.logOutTimes = DateTimeToArr(currentTime);
        ScheduleDayOff(currentTime.NextMidnight().SecondsSince(currentTime));
    }, /*realTime=*/true);
}

void GameManager::ScheduleDayOff(double delay) {
    dayOffCall = GetScene().tweens().DelayedCall(static_cast<float>(delay), [this] {
        if (onDayOff) onDayOff();
        // A game left running through several nights changes the day at each midnight. The wall clock
        // is read a minute on, so a call a little early cannot land on the midnight just passed.
        const LocalDateTime wall = GetGoogleDateTime();
        ScheduleDayOff(wall.AddSeconds(60).NextMidnight().SecondsSince(wall));
    }, /*realTime=*/true);
}

void GameManager::ReconnectionBonus(int cnt) {
    if (!reconnectionPanel) return;
    reconnectionPanel->cnt = cnt;
    reconnectionPanel->SetActive(true);
}

eng::Routine GameManager::TimeCor() {
    for (;;) {
        co_await eng::WaitRealSeconds(1);
        // Until the return check has measured the absence, logOutTimes keeps the last running moment.
        if (clockSet) {
            currentTime = currentTime.AddSeconds(1);
            myInfo.logOutTimes = DateTimeToArr(currentTime);
        }
        if (onClockSecond) onClockSecond();
    }
}

void GameManager::SetTimeScale(float scale) {
    auto& clock = GetScene().clock();
    clock.timeScale = scale * devSpeed;
    clock.fixedDeltaTime = clock.timeScale * kFixedStep;
}
