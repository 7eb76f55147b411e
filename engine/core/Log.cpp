/*
 * Sends each line to stderr, if echo is on, and then to the sinks in the order they were added,
 * all from one shared state.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};
LogState& State() {
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // The view may lack a terminating null, so its length is passed along.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    // Copy so a sink may add or remove sinks while we walk them.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    // Ids count up from 1 and are not handed out again after a removal.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine
