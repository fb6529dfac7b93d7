// Local wall-clock time as ticks since the year 1, and the conversions of the save record's quit time.
#include "flow/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vt {

DateTime DateTime::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  int64_t offsetTicks = static_cast<int64_t>(local.tm_gmtoff) * 10'000'000;
  return DateTime{kUnixEpochTicks + unixTicks + offsetTicks};
}

DateTime DateTime::FromMinutes(double minutes) {
  if (!(minutes > 0)) return DateTime{0};
  double ticks = minutes * static_cast<double>(kTicksPerMinute);
  if (ticks >= static_cast<double>(kMaxTicks)) return DateTime{kMaxTicks};
  return DateTime{static_cast<int64_t>(ticks)};
}

std::string DateTime::ToString() const {
  // Days since 0001-01-01 in the proleptic Gregorian calendar, then the civil date.
  int64_t totalSeconds = ticks / 10'000'000;
  int64_t days = totalSeconds / 86400;
  int64_t rest = totalSeconds % 86400;
  // Shift to days since 0000-03-01 for the civil-from-days algorithm.
  int64_t z = days + 306;
  int64_t era = z / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return text;
}

}  // namespace vt
