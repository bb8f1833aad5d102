// Local date-time values and the date arrays that persist them in the player record.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/WallClock.h"

// A plain local (wall-clock) date and time, to the millisecond. No time zone: the game keeps the
// device's local time everywhere.
struct LocalDateTime {
    int year = 1995;
    int month = 9;
    int day = 21;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // True for a real calendar moment (month 1..12, a day that exists in that month, 00:00:00..23:59:59).
    bool IsValid() const;
    // Milliseconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar; the basis of arithmetic.
    std::int64_t TotalMilliseconds() const;
    static LocalDateTime FromTotalMilliseconds(std::int64_t ms);
    // From and to the engine's wall-clock value (the platform's local time).
    static LocalDateTime FromEngine(const eng::DateTime& t) {
        return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
    }
    eng::DateTime ToEngine() const { return {year, month, day, hour, minute, second, millisecond}; }

    LocalDateTime AddSeconds(double seconds) const;
    // this - earlier, in seconds (negative when `earlier` lies after this).
    double SecondsSince(const LocalDateTime& earlier) const;
    // 00:00:00 of the following day.
    LocalDateTime NextMidnight() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
    friend auto operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
        return a.TotalMilliseconds() <=> b.TotalMilliseconds();
    }
};

// The fixed moment a date array of the wrong shape reads as: 1995-09-21 00:00:00.
LocalDateTime FallbackDateTime();

// Six entries (year, month, day, hour, minute, second) give that moment; three give that date at
// 00:00:00; any other length, and any array naming a moment that does not exist (month 13, 31 April,
// hour 24), give FallbackDateTime(), so a damaged array can never move the clock to a made-up time.
LocalDateTime ArrToDateTime(const std::vector<int>& array);

// Year, month, day, hour, minute, second (milliseconds are dropped).
std::vector<int> DateTimeToArr(const LocalDateTime& time);
