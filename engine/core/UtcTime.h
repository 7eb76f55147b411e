// UtcTime writes a moment as the logs and records write it: ISO 8601 in UTC,
// "2024-05-01T13:45:07Z", or with milliseconds, "2024-05-01T13:45:07.250Z". It also turns a
// count since the epoch read from outside (a stored millisecond stamp, a server's date) back
// into a moment, but only one the clock can hold: it counts nanoseconds in 64 bits, so about
// 1678 to 2262; a count outside that would overflow the conversion.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

std::string UtcTimeText(std::chrono::system_clock::time_point time, bool withMillis = false);

// The moment `millis` (or `seconds`) after the epoch; none when the clock cannot hold it.
std::optional<std::chrono::system_clock::time_point> TimeFromUnixMillis(int64_t millis);
std::optional<std::chrono::system_clock::time_point> TimeFromUnixSeconds(int64_t seconds);

}  // namespace engine
