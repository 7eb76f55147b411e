/*
 * Formats the whole seconds as UTC calendar fields, then appends the optional milliseconds and the
 * closing Z at a running length n.
 */
#include "engine/core/UtcTime.h"

#include <cstdio>
#include <ctime>

namespace engine {

std::string UtcTimeText(std::chrono::system_clock::time_point time, bool withMillis) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    if (withMillis) {
        const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
        // Padding to three digits keeps the width fixed: 7 ms is written ".007".
        n += size_t(std::snprintf(text + n, sizeof text - n, ".%03d", int(millis < 0 ? millis + 1000 : millis)));
    }
    text[n++] = 'Z';
    // Built from the length, since the Z has overwritten the terminator.
    return std::string(text, n);
}

}  // namespace engine
