/*
 * Turns a Retry-After value into a moment on the system clock: the text is trimmed, then its first
 * character picks the path. A digit means a count of seconds added to `now`; anything else must
 * parse whole as a date in FromDate. Either path gives nothing or a time no earlier than `now`.
 */
#include "engine/net/RetryAfter.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/UtcTime.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::optional<std::chrono::system_clock::time_point> FromDate(std::string_view value) {
    const std::string text(value);
    std::tm utc{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    // strptime returns the place where it stopped, so text left over after "GMT" means the value
    // is more than a date and is refused.
    if (!end || *end != '\0') return std::nullopt;
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    const std::time_t seconds = timegm(&utc);
    if (seconds == std::time_t(-1)) return std::nullopt;
    auto time = TimeFromUnixSeconds(int64_t(seconds));
    if (!time) Log::Warning("Retry-After: the date " + text + " is out of the clock's range; ignored");
    return time;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> RetryAfterTime(std::string_view value,
                                                                    std::chrono::system_clock::time_point now) {
    value = Trim(value);
    if (value.empty()) return std::nullopt;
    if (value.front() >= '0' && value.front() <= '9') {
        // Up to about 31 years: enough for any server, small enough never to overflow.
        if (value.size() > 9) return std::nullopt;
        uint32_t seconds = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // from_chars stops at the first non-digit: "12x" gives 12 with ptr at the 'x', and is
        // refused here.
        if (ec != std::errc() || ptr != value.data() + value.size()) return std::nullopt;
        return now + std::chrono::seconds(seconds);
    }
    // A date already past means now; the callers need never count back across centuries.
    auto date = FromDate(value);
    if (date && *date < now) return now;
    return date;
}

}  // namespace engine
