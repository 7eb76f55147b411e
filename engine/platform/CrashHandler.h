// CrashHandler leaves a report behind when the game dies of a fatal signal (SIGSEGV, SIGABRT,
// SIGFPE, SIGBUS, SIGILL): crash_report.txt in the data directory, with the signal, a backtrace and
// the last 200 lines of the engine log. Everything the handler needs is prepared beforehand
// (the report's path, the log lines in fixed buffers, an alternate stack so a stack overflow
// can still be reported), so the handler itself only calls async-signal-safe functions:
// open, write, backtrace_symbols_fd, close and raise. After writing it gives the signal its
// default action, so the process still dies as it would have.
//
// The app owns one for the whole run; a second one while the first lives is refused (a signal
// has one handler). Its state is process-wide for that reason. The next launch finds the
// report with TakeWaitingReport.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class CrashHandler {
public:
    static constexpr int kKeptLines = 200;

    explicit CrashHandler(const std::filesystem::path& directory);
    ~CrashHandler();
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    bool installed() const { return installed_; }
    static std::filesystem::path ReportPath(const std::filesystem::path& directory);

    // A report an earlier run left: moved aside to crash_report.last.txt (replacing an older
    // one) so that it is announced once. Its new path and its signal line.
    struct WaitingReport {
        std::filesystem::path path;
        std::string signal;
    };
    static std::optional<WaitingReport> TakeWaitingReport(const std::filesystem::path& directory);

private:
    bool installed_ = false;
    int sink_ = 0;
};

}  // namespace engine
