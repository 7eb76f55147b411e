/*
 * Formats one log line and writes it to stderr under a lock shared by all callers. The time is
 * read from the system clock directly, so a ServerClock started at another time does not affect
 * it.
 */
#include "ServerLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "ServerClock.h"

namespace Quarn::Server {

void Log(LogLevel level, std::string_view message) {
    static std::mutex mutex;
    using namespace std::chrono;
    const int64_t now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const char* name = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    // The first 19 characters end at the seconds, which drops the fraction and its Z; a plain Z is
    // put back.
    const std::string line =
        ServerClock::IsoText(now).substr(0, 19) + "Z quarn-server " + name + ": " + std::string(message) + "\n";
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace Quarn::Server
