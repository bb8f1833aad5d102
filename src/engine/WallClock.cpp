// Calendar arithmetic and the system wall clock.
#include "engine/WallClock.h"

#include <chrono>
#include <ctime>

namespace eng {

// Howard Hinnant's days-from-civil algorithm (proleptic Gregorian calendar).
int64_t DateTime::DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last.
  y -= m <= 2;
  // Rounds down for negative years too: y = -1 gives era -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of a year that starts in March: 1 March gives 0, 1 January gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t DateTime::ToSeconds() const {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t s) {
  // Floor division, so rem stays in 0..86399: s = -1 gives days -1 and rem 86399, which is
  // 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rem = s - days * 86400;
  // civil-from-days
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing; the last day of an era, doe = 146096, gives 399 and
  // not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March = 0, so 10 and 11 are January and February of the next calendar
  // year.
  const int64_t mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  t.millisecond = 0;
  return t;
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
  DateTime t = FromSeconds(ToSeconds() + seconds);
  t.millisecond = millisecond;
  return t;
}

void FakeWallClock::AdvanceMilliseconds(int64_t ms) {
  int64_t total = now_.millisecond + ms;
  // Rounds down so that ms2 stays in 0..999: a total of -1 gives carry -1 and ms2 999.
  int64_t carry = total >= 0 ? total / 1000 : -((-total + 999) / 1000);
  int ms2 = static_cast<int>(total - carry * 1000);
  now_ = now_.AddSeconds(carry);
  // Set after AddSeconds, which keeps the old milliseconds.
  now_.millisecond = ms2;
}

DateTime SystemWallClock::Now() const {
  auto now = std::chrono::system_clock::now();
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&tt, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          local.tm_sec, static_cast<int>(ms)};
}

}  // namespace eng
