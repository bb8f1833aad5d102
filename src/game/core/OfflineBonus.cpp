// The offline bonus table.
#include "game/core/OfflineBonus.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace OfflineBonus {

int CountedHours(double seconds) {
    if (!(seconds >= 3600)) return 0;  // also NaN
    // Tested before the cast, so a huge or infinite absence never reaches the conversion to int.
    if (seconds >= 24 * 3600.0) return 23;
    return static_cast<int>(std::floor(seconds / 3600));
}

int Amount(int hours, int kind, int makeCash) {
    if (hours < 1) return 0;
    const bool capped = hours > 10;
    switch (kind) {
        case 0: {
            // The product is formed in 64 bits: ten hours at a makeCash of 50,000,000 come to
            // 10,000,000,000, which is then cut to the largest int.
            const std::int64_t v = static_cast<std::int64_t>(capped ? 10 : hours) * 20 * makeCash;
            if (v < 0) return 0;
            return v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(v);
        }
        case 1: return capped ? 200 : hours * 20;
        case 2: return capped ? 10 : hours;
        default: return 0;
    }
}

}  // namespace OfflineBonus
