// RetryAfter reads an HTTP Retry-After value: a number of seconds ("120") or an HTTP date
// ("Wed, 21 Oct 2015 07:28:00 GMT"). Anything else is not a time, nor is a date the clock cannot
// hold (outside about 1678 to 2262: logged).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace engine {

// The moment the value names, counted from `now` for a number of seconds; a date before `now`
// is `now`.
std::optional<std::chrono::system_clock::time_point> RetryAfterTime(std::string_view value,
                                                                    std::chrono::system_clock::time_point now);

}  // namespace engine
