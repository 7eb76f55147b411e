#include "engine/platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/SmallFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr size_t kLineBytes = 240;
constexpr size_t kAltStackBytes = 64 * 1024;
constexpr int kMaxFrames = 64;
// How much of a report left by the last run is read, and of its signal line.
constexpr size_t kReportHeadBytes = 4096;
constexpr size_t kSignalTextBytes = 40;

// Everything the handler reads, prepared before any signal can come. Process-wide because a
// signal handler has no other way to find it.
struct CrashState {
    char reportPath[4096] = {};
    char lines[CrashHandler::kKeptLines][kLineBytes] = {};
    std::atomic<uint32_t> lineCount{0};
    struct sigaction previous[std::size(kSignals)] = {};
    stack_t previousStack = {};
    bool active = false;
    alignas(16) char altStack[kAltStackBytes] = {};
};

CrashState& State() {
    static CrashState state;
    return state;
}

// --- async-signal-safe helpers: write(2) only ---

void WriteText(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

void WriteText(int fd, const char* text) { WriteText(fd, text, std::strlen(text)); }

void WriteNumber(int fd, uint64_t value) {
    char digits[24];
    int at = sizeof digits;
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && at > 0);
    WriteText(fd, digits + at, sizeof digits - size_t(at));
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
    }
    return "signal";
}

void WriteReport(int signal) {
    CrashState& state = State();
    const int fd = ::open(state.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    WriteText(fd, "Quarn Blocks crash report\nsignal: ");
    WriteText(fd, SignalName(signal));
    WriteText(fd, " (");
    WriteNumber(fd, uint64_t(signal));
    WriteText(fd, ")\nprocess: ");
    WriteNumber(fd, uint64_t(::getpid()));
    WriteText(fd, "\ntime: ");
    WriteNumber(fd, uint64_t(std::time(nullptr)));
    WriteText(fd, " (seconds since 1970, UTC)\n\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    WriteText(fd, "\nlast log lines:\n");
    const uint32_t total = state.lineCount.load(std::memory_order_acquire);
    const uint32_t kept = total < uint32_t(CrashHandler::kKeptLines) ? total : uint32_t(CrashHandler::kKeptLines);
    for (uint32_t i = total - kept; i < total; ++i) {
        const char* line = state.lines[i % CrashHandler::kKeptLines];
        WriteText(fd, line, strnlen(line, kLineBytes));
        WriteText(fd, "\n");
    }
    ::close(fd);
}

extern "C" void OnFatalSignal(int signal, siginfo_t*, void*) {
    WriteReport(signal);
    // SA_RESETHAND has put the default action back; a signal sent by kill() is not raised
    // again by returning, so raise it: it is delivered with the default action on return.
    ::raise(signal);
}

// Main thread, from the engine log: the line goes into the next slot of the ring.
void Remember(LogLevel level, std::string_view message) {
    CrashState& state = State();
    const uint32_t index = state.lineCount.load(std::memory_order_relaxed);
    char* slot = state.lines[index % CrashHandler::kKeptLines];
    const char prefix = level == LogLevel::Error ? 'E' : level == LogLevel::Warning ? 'W' : 'I';
    slot[0] = prefix;
    slot[1] = ' ';
    const size_t length = std::min(message.size(), kLineBytes - 3);
    std::memcpy(slot + 2, message.data(), length);
    slot[2 + length] = '\0';
    state.lineCount.store(index + 1, std::memory_order_release);
}

}  // namespace

std::filesystem::path CrashHandler::ReportPath(const std::filesystem::path& directory) {
    return directory / "crash_report.txt";
}

CrashHandler::CrashHandler(const std::filesystem::path& directory) {
    CrashState& state = State();
    const std::string path = ReportPath(directory).string();
    if (state.active || path.size() >= sizeof state.reportPath) {
        Log::Warning("Crash reports are off: " + (state.active ? std::string("a handler is installed already")
                                                               : "the data directory's path is too long"));
        return;
    }
    std::memcpy(state.reportPath, path.c_str(), path.size() + 1);
    state.lineCount.store(0);
    // backtrace() loads its unwinder on first use, which a handler must not do.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = state.altStack;
    stack.ss_size = sizeof state.altStack;
    sigaltstack(&stack, &state.previousStack);

    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &state.previous[i]);
    sink_ = Log::AddSink(&Remember);
    state.active = true;
    installed_ = true;
}

CrashHandler::~CrashHandler() {
    if (!installed_) return;
    CrashState& state = State();
    Log::RemoveSink(sink_);
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &state.previous[i], nullptr);
    sigaltstack(&state.previousStack, nullptr);
    state.active = false;
}

std::optional<CrashHandler::WaitingReport> CrashHandler::TakeWaitingReport(const std::filesystem::path& directory) {
    const fs::path report = ReportPath(directory);
    std::error_code ec;
    if (!fs::is_regular_file(report, ec)) return std::nullopt;
    WaitingReport waiting{directory / "crash_report.last.txt", {}};
    // Only the head names the signal; a report grown huge or replaced by junk is read no further.
    const SmallFile::ReadResult head = SmallFile::ReadHead(report, kReportHeadBytes);
    std::istringstream in(head.text.value_or(std::string()));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("signal: ", 0) == 0) {
            waiting.signal = line.substr(8, kSignalTextBytes);
            // It goes into a log line: printable characters only.
            for (char& c : waiting.signal)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
            break;
        }
    fs::rename(report, waiting.path, ec);
    if (ec) waiting.path = report;
    return waiting;
}

}  // namespace engine
