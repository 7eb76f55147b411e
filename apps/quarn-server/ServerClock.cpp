/*
 * Supplies the current time in microseconds and converts between that count and ISO-8601 UTC text.
 * The calendar part goes through DailyChallenge's day numbers, while the time of day is worked out
 * here. The text functions are static and use no clock state.
 */
#include "ServerClock.h"

#include <cstdio>

#include "game/rules/DailyChallenge.h"

namespace Quarn::Server {

ServerClock::ServerClock(std::optional<int64_t> startMicros)
    : startMicros_(startMicros), startedAt_(std::chrono::steady_clock::now()) {}

int64_t ServerClock::NowMicros() const {
    using namespace std::chrono;
    // Elapsed time comes from the steady clock, so a change to the system's clock cannot shift a
    // service started at a given time.
    if (startMicros_) return *startMicros_ + duration_cast<microseconds>(steady_clock::now() - startedAt_).count();
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string ServerClock::IsoText(int64_t micros) {
    // Division truncates toward zero, so negative values are adjusted to round down: -1 gives
    // second -1, fraction 999999 and day -1, hence 23:59:59.999999 rather than negative fields.
    const int64_t seconds = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    const int64_t fraction = micros - seconds * 1000000;
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t inDay = seconds - days * 86400;
    char clock[40];
    std::snprintf(clock, sizeof clock, "T%02d:%02d:%02d.%06dZ", int(inDay / 3600), int(inDay / 60 % 60),
                  int(inDay % 60), int(fraction));
    return DailyChallenge::DateText(DailyChallenge::FromDayNumber(days)) + clock;
}

std::optional<int64_t> ServerClock::ParseIso(std::string_view text) {
    // 20 characters is the form without a fraction, 27 the one with six digits; the check also
    // keeps the fixed indexes below inside the text.
    if (text.size() < 20 || text.size() > 27 || text[10] != 'T' || text.back() != 'Z') return std::nullopt;
    const auto day = DailyChallenge::ParseDate(text.substr(0, 10));
    if (!day) return std::nullopt;
    const auto digits = [&](size_t at, size_t count, int high) -> std::optional<int> {
        int n = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            n = n * 10 + (text[i] - '0');
        }
        return n <= high ? std::optional<int>(n) : std::nullopt;
    };
    if (text[13] != ':' || text[16] != ':') return std::nullopt;
    const auto h = digits(11, 2, 23), m = digits(14, 2, 59), s = digits(17, 2, 59);
    if (!h || !m || !s) return std::nullopt;
    int64_t fraction = 0;
    const std::string_view rest = text.substr(19, text.size() - 20);
    if (!rest.empty()) {
        if (rest[0] != '.' || rest.size() < 2) return std::nullopt;
        const auto f = digits(20, rest.size() - 1, 999999);
        if (!f) return std::nullopt;
        fraction = *f;
        // Pads to six places: for .5 the loop runs five times and turns 5 into 500000.
        for (size_t i = rest.size() - 1; i < 6; ++i) fraction *= 10;
    }
    const int64_t seconds = DailyChallenge::DayNumber(*day) * 86400 + *h * 3600 + *m * 60 + *s;
    return seconds * 1000000 + fraction;
}

}  // namespace Quarn::Server
