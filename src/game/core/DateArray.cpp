// Calendar arithmetic for LocalDateTime and the date-array conversions.
#include "game/core/DateArray.h"

#include <cmath>

namespace {
constexpr std::int64_t kMsPerDay = 86'400'000;

// Century years are leap only when 400 divides them: 2000 is, 1900 is not.
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm), valid far beyond the game's range.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month formula.
    y -= m <= 2;
    // Rounds down for negative years too, so that yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March: 1 March gives 0, and 1 January gives 1532 / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days; 719468 moves the zero point from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365, so the last day of a leap
    // year does not spill into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 10 and 11 are January and February, and the year below
    // goes up by one for them.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// For 0001-01-01 DaysFromCivil gives 306 - 719468 = -719162, so the offset is 719162 and
// TotalMilliseconds counts from the start of year 1.
const std::int64_t kEpochOffsetDays = -DaysFromCivil(1, 1, 1);  // days from 0001-01-01 to 1970-01-01
}  // namespace

bool LocalDateTime::IsValid() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    // DaysInMonth may be called only because the line above has already ruled out a month outside
    // 1 to 12.
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

std::int64_t LocalDateTime::TotalMilliseconds() const {
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffsetDays;
    return days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

LocalDateTime LocalDateTime::FromTotalMilliseconds(std::int64_t ms) {
    // Rounds down for negative values as well, so rest is never negative: -1 ms gives day -1 and
    // 86,399,999 ms, which is 23:59:59.999 of the day before.
    std::int64_t days = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
    std::int64_t rest = ms - days * kMsPerDay;
    LocalDateTime t;
    CivilFromDays(days - kEpochOffsetDays, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
    // Rounded to the nearest millisecond; negative seconds go back in time.
    return FromTotalMilliseconds(TotalMilliseconds() +
                                 static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

double LocalDateTime::SecondsSince(const LocalDateTime& earlier) const {
    return static_cast<double>(TotalMilliseconds() - earlier.TotalMilliseconds()) / 1000.0;
}

LocalDateTime LocalDateTime::NextMidnight() const {
    LocalDateTime midnight{year, month, day, 0, 0, 0, 0};
    // Adding a day's milliseconds lets the calendar code carry over month and year ends: any time
    // on 2023-12-31 gives 2024-01-01 00:00.
    return FromTotalMilliseconds(midnight.TotalMilliseconds() + kMsPerDay);
}

LocalDateTime FallbackDateTime() {
    return LocalDateTime{1995, 9, 21, 0, 0, 0, 0};
}

// Six numbers are a date with time and three a date at midnight; any other count gives the
// fallback date.
LocalDateTime ArrToDateTime(const std::vector<int>& a) {
    LocalDateTime t;
    if (a.size() == 6) {
        t = LocalDateTime{a[0], a[1], a[2], a[3], a[4], a[5], 0};
    } else if (a.size() == 3) {
        t = LocalDateTime{a[0], a[1], a[2], 0, 0, 0, 0};
    } else {
        return FallbackDateTime();
    }
    // The right count can still hold an impossible date, such as {2023, 2, 30}, which also becomes
    // the fallback.
    return t.IsValid() ? t : FallbackDateTime();
}

// Milliseconds are dropped, so a trip through the array and back cuts the time to whole seconds.
std::vector<int> DateTimeToArr(const LocalDateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}
