/*
 * Turns clock moments into ISO text, and counts of seconds or milliseconds since the epoch into
 * moments. Both count conversions share one template, which checks the range first.
 */
#include "engine/core/UtcTime.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

template <class Duration>
std::optional<std::chrono::system_clock::time_point> TimeFrom(int64_t count) {
    using std::chrono::system_clock;
    // Truncating casts: the bounds themselves are inside the clock's range.
    const int64_t most = std::chrono::duration_cast<Duration>(system_clock::duration::max()).count();
    const int64_t least = std::chrono::duration_cast<Duration>(system_clock::duration::min()).count();
    // Compared in the count's own unit, before the multiplication to clock ticks that could
    // overflow.
    if (count > most || count < least) return std::nullopt;
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(Duration(count)));
}

}  // namespace

std::string UtcTimeText(std::chrono::system_clock::time_point time, bool withMillis) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(time);
    std::tm utc{};
    // The reentrant form fills our own struct; gmtime would share a static one between threads.
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    if (withMillis) {
        const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
        n += size_t(std::snprintf(text + n, sizeof text - n, ".%03d", int(millis < 0 ? millis + 1000 : millis)));
    }
    // The Z overwrites the terminating zero, so the string must be built from the count.
    text[n++] = 'Z';
    return std::string(text, n);
}

std::optional<std::chrono::system_clock::time_point> TimeFromUnixMillis(int64_t millis) {
    return TimeFrom<std::chrono::milliseconds>(millis);
}

std::optional<std::chrono::system_clock::time_point> TimeFromUnixSeconds(int64_t seconds) {
    return TimeFrom<std::chrono::seconds>(seconds);
}

}  // namespace engine
