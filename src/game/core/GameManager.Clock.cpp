// GameManager's wall-clock tick, which raises OnTimeUpdate once per changed second.
#include "game/core/GameManager.h"

void GameManager::UpdateTime() {
    now = GetGoogleDateTime();
    const int fields[6] = {now.second, now.minute, now.hour, now.day, now.month, now.year};
    bool changed = prevDateTime.size() != 6;
    for (size_t i = 0; i < 6 && !changed; ++i) changed = prevDateTime[i] != fields[i];
    if (!changed) return;
    prevDateTime.assign(std::begin(fields), std::end(fields));
    OnTimeUpdate.Raise();
}
