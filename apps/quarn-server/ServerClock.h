// ServerClock is the service's idea of "now" (which days are open, when a submission came): the
// system's UTC clock, or one started at a given time (`--now`, for tests and replays of an
// incident) that then runs at the steady clock's pace. Safe across threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Server {

class ServerClock {
public:
    explicit ServerClock(std::optional<int64_t> startMicros = std::nullopt);

    // Microseconds since 1970-01-01T00:00:00Z.
    int64_t NowMicros() const;
    // "YYYY-MM-DDTHH:MM:SS.ffffffZ"
    static std::string IsoText(int64_t micros);
    // "YYYY-MM-DDTHH:MM:SSZ" (a fraction of seconds allowed) to microseconds; none for other text.
    static std::optional<int64_t> ParseIso(std::string_view text);

private:
    std::optional<int64_t> startMicros_;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace Quarn::Server
