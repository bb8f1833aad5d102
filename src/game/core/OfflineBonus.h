// The offline (reconnection) bonus paid for the time the game was closed.
#pragma once

namespace OfflineBonus {

// The hours that count for an absence of `seconds`: 0 below one hour (and for a negative absence,
// when the clock was set back), the whole hours up to 23, and 23 for an absence of a day or more,
// so a longer absence never pays less than a shorter one.
int CountedHours(double seconds);

// The amount for `hours` counted (1..23) of currency `kind` (0 cash, 1 stars, 2 diamonds): up to ten
// hours, per hour 20 × makeCash cash, 20 stars or 1 diamond; from eleven hours on, ten hours' worth of
// cash (200 × makeCash, at most the largest int) or 200 stars or 10 diamonds. 0 for no hours.
int Amount(int hours, int kind, int makeCash);

}  // namespace OfflineBonus
