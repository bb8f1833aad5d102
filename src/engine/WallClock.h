// Local date and time: the interface, the system clock and a fake one for tests, and date arithmetic.
#pragma once

#include <cstdint>

namespace eng {

// A local calendar time. Months 1..12, days 1..31.
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const DateTime&) const = default;

  // Seconds since 1970-01-01 00:00:00 of the same (local) calendar, ignoring milliseconds; for
  // differences between two local times.
  int64_t ToSeconds() const;
  // The calendar time `seconds` after 1970-01-01 00:00:00 (milliseconds 0).
  static DateTime FromSeconds(int64_t seconds);
  // The same moment moved by whole seconds (milliseconds kept).
  DateTime AddSeconds(int64_t seconds) const;
  // Days since 1970-01-01 of a calendar date (proleptic Gregorian).
  static int64_t DaysFromCivil(int year, int month, int day);
};

// Gives the local date-time now. The game reads wall-clock time only through this.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() const = 0;
};

// The system clock in the local time zone.
class SystemWallClock : public WallClock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until a test moves it.
class FakeWallClock : public WallClock {
 public:
  explicit FakeWallClock(DateTime start = {2024, 1, 1, 12, 0, 0, 0}) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime t) { now_ = t; }
  void AdvanceSeconds(int64_t seconds) { now_ = now_.AddSeconds(seconds); }
  // Advances by milliseconds, carrying into seconds.
  void AdvanceMilliseconds(int64_t ms);

 private:
  DateTime now_;
};

}  // namespace eng
