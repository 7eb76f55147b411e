// The crash handler in a child process that is killed with SIGSEGV: the child still dies of
// the signal, and its report holds the signal, a backtrace and the last 200 log lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "CaseName.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/CrashHandler.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScratchDir;

// A child that installs the handler, logs `lines` lines, says so on the pipe and waits.
pid_t StartChild(const std::filesystem::path& dir, int lines, int ready) {
    // Both processes return from fork here. The parent leaves at once with the child's pid, while
    // the child never returns from this function, so it cannot go on to run the rest of the test a
    // second time.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    engine::Log::SetEcho(false);
    // The handler is a local of a scope the child never leaves, so it is still installed when the
    // signal arrives.
    engine::CrashHandler handler(dir);
    for (int i = 0; i < lines; ++i) engine::Log::Info("line " + std::to_string(i));
    // The byte goes out only after the handler is made and the lines are logged, so a parent that
    // has read it knows both are in place before it sends the signal.
    const char byte = handler.installed() ? 'y' : 'n';
    // _exit skips the exit handlers and the stdio buffers that fork copied from the test process.
    if (write(ready, &byte, 1) != 1) _exit(3);
    for (;;) pause();
}

struct SignalCase {
    const char* name;
    int signal;
    const char* text;  // as the report names it
};
// googletest finds this overload by argument lookup and shows the case by its name; without it a
// failure would print the struct's raw bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class FatalSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(FatalSignal, AChildKilledByItLeavesItsReport) {
    const SignalCase& c = GetParam();
    ScratchDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = StartChild(dir.path(), 250, pipeFds[1]);
    ASSERT_GT(child, 0);
    char ready = 0;
    ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    EXPECT_EQ(ready, 'y');
    ASSERT_EQ(kill(child, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that caught the signal and then called exit would fail here: its status must say
    // that it was killed, and by the same signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal keeps its default action";
    EXPECT_EQ(WTERMSIG(status), c.signal);

    // The report is read before TakeWaitingReport is called, as that call takes it away from this
    // path.
    const std::string report = ReadBytes(engine::CrashHandler::ReportPath(dir.path()));
    EXPECT_NE(report.find(std::string("signal: ") + c.text), std::string::npos) << report;
    EXPECT_NE(report.find("process: " + std::to_string(child)), std::string::npos);
    const size_t trace = report.find("backtrace:\n");
    const size_t logs = report.find("last log lines:\n");
    ASSERT_NE(trace, std::string::npos);
    ASSERT_NE(logs, std::string::npos);
    // The heading "backtrace:\n" is 11 characters itself, so a gap of more than 20 leaves at least
    // 10 characters for the frames.
    EXPECT_GT(logs - trace, 20u) << "no frames";
    const std::string tail = report.substr(logs);
    EXPECT_EQ(tail.find("I line 49\n"), std::string::npos) << "only the last 200 lines";
    EXPECT_NE(tail.find("I line 50\n"), std::string::npos);
    EXPECT_NE(tail.find("I line 249\n"), std::string::npos);

    // The first call hands over the report with its signal text and its new path, where the bytes
    // are unchanged; the second finds nothing left to announce.
    auto waiting = engine::CrashHandler::TakeWaitingReport(dir.path());
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->signal, c.text);
    EXPECT_EQ(ReadBytes(waiting->path), report);
    EXPECT_FALSE(engine::CrashHandler::TakeWaitingReport(dir.path())) << "announced once";
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         testing::Values(SignalCase{"Segv", SIGSEGV, "SIGSEGV (11)"},
                                         SignalCase{"Ill", SIGILL, "SIGILL (4)"},
                                         SignalCase{"Abrt", SIGABRT, "SIGABRT (6)"}),
                         testing_support::CaseName());

// A report left behind is outside input by the next launch: only its head is read, and the
// signal it names is cut to a short, printable text.
TEST(CrashHandler, ALeftoverReportIsReadOnlyAsFarAsItsHead) {
    ScratchDir dir;
    const auto report = engine::CrashHandler::ReportPath(dir.path());
    // The 8 MiB of X follow the signal name without a line break, so the signal line itself runs
    // far past anything that should be read.
    testing_support::WriteBytes(report, "Quarn Blocks crash report\nsignal: SIG\x1b[2J" + std::string(8 << 20, 'X'));
    auto waiting = engine::CrashHandler::TakeWaitingReport(dir.path());
    ASSERT_TRUE(waiting);
    // The escape byte becomes a question mark and the text stops at 40 characters: the 7 of
    // "SIG?[2J" and 33 of the X.
    EXPECT_EQ(waiting->signal, "SIG?[2J" + std::string(33, 'X'));
    EXPECT_EQ(std::filesystem::file_size(waiting->path), 26u + 8 + 7 + (8u << 20)) << "moved whole, not rewritten";

    // A megabyte of line breaks pushes the signal line out of the head. The report is still handed
    // over, with an empty signal.
    testing_support::WriteBytes(report, std::string(1 << 20, '\n') + "signal: SIGSEGV (11)\n");
    waiting = engine::CrashHandler::TakeWaitingReport(dir.path());
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->signal, "") << "a signal line past the head is not looked for";
}

TEST(CrashHandler, OnlyOneHandlerAtATime) {
    ScratchDir dir;
    engine::Log::SetEcho(false);
    {
        engine::CrashHandler first(dir.path());
        // The second handler is made while the first lives and stays uninstalled; it neither
        // replaces the first nor takes over when it goes.
        engine::CrashHandler second(dir.path());
        EXPECT_TRUE(first.installed());
        EXPECT_FALSE(second.installed());
    }
    engine::CrashHandler again(dir.path());
    EXPECT_TRUE(again.installed()) << "free once the first has gone";
    engine::Log::SetEcho(true);
}

}  // namespace
