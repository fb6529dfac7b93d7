// A local date-time as 100-nanosecond ticks since 0001-01-01 00:00:00, within 0001-01-01 to 9999-12-31.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

struct DateTime {
  static constexpr int64_t kTicksPerMinute = 600'000'000;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;

  // The device's current local date-time.
  static DateTime Now();
  // 0001-01-01 00:00:00 plus minutes; values outside the range give its nearest end (NaN gives the start).
  static DateTime FromMinutes(double minutes);
  double TotalMinutes() const { return static_cast<double>(ticks) / static_cast<double>(kTicksPerMinute); }
  // "YYYY-MM-DD hh:mm:ss".
  std::string ToString() const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace vt
