// A calendar moment in local time, as the host's song records and observer
// messages carry it.
#pragma once

#include <cstdint>
#include <ctime>

namespace JxLib {

struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  static DateTime FromTime(std::int64_t seconds_since_1970) {
    std::time_t t = static_cast<std::time_t>(seconds_since_1970);
    std::tm parts{};
    localtime_r(&t, &parts);
    return DateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                    parts.tm_hour,        parts.tm_min,     parts.tm_sec};
  }

  bool operator==(const DateTime&) const = default;
};

}  // namespace JxLib
