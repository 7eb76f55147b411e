/*
 * Checks the files a crash log keeps in its folder: timed lines that rotate at a size limit, and
 * one JSON document with the keys and the user id. The fixture gives each test its own temporary
 * folder and collects what the engine log says, so warnings can be counted. The files are read
 * back from disk and their lines compared without the time. The log is used both writing directly
 * and through a BackgroundWorker, where a test must flush the worker before it looks at the files.
 */
#include "engine/prefs/CrashLog.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>
#include "TestFiles.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/BackgroundWorker.h"

namespace engine {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;

// The line break that ends the file adds no empty line here, so the size of the result is the
// number of lines appended.
std::vector<std::string> Lines(const fs::path& path) {
    std::istringstream in(ReadBytes(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The message part of a line, after its "YYYY-MM-DDTHH:MM:SS.mmmZ " time.
std::string Message(const std::string& line) { return line.size() > 25 ? line.substr(25) : std::string(); }

class CrashLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be an array of its
        // own and not a pointer to a literal.
        char pattern[] = "/tmp/quarn-crashlog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Log::SetEcho(false);
        // The sink gets a view, so each line is copied into a string that outlasts the call. It
        // captures this fixture, which is why TearDown removes it.
        sink_ = Log::AddSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetEcho(true);
        // With an error code the cleanup does not throw when something cannot be removed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> logged_;
};

TEST_F(CrashLogTest, AppendsTimedLinesAcrossRuns) {
    const fs::path data = dir_ / "quarn";
    { CrashLog(data).Append("first"); }
    // A second log on the same folder must add to the file the first one left, not start it
    // afresh.
    CrashLog log(data);
    log.Append("second");
    const auto lines = Lines(data / "crash.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Message(lines[0]), "first");
    EXPECT_EQ(Message(lines[1]), "second");
    // The date takes 10 characters, so the T is at index 10; the time with its milliseconds fills
    // 11 to 22, and the Z and the space follow at 23.
    EXPECT_EQ(lines[0][10], 'T');
    EXPECT_EQ(lines[0].substr(23, 2), "Z ");
}

TEST_F(CrashLogTest, RotatesPastTheSizeLimitKeepingOneOlderFile) {
    CrashLog log(dir_, 300);
    // Each line takes 52 or 53 bytes: 25 of time, 6 or 7 of "line N", 20 dots and the line break.
    // At most five fit in 300 bytes, so twenty lines rotate the file several times.
    for (int i = 0; i < 20; ++i) log.Append("line " + std::to_string(i) + std::string(20, '.'));
    EXPECT_LE(fs::file_size(log.logFile()), 300u);
    EXPECT_LE(fs::file_size(log.rotatedLogFile()), 300u);
    const auto current = Lines(log.logFile());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(Message(current.back()).rfind("line 19", 0), 0u);
    const auto older = Lines(log.rotatedLogFile());
    ASSERT_FALSE(older.empty());
    const std::string previous = "line " + std::to_string(19 - int(current.size())) + ".";
    EXPECT_EQ(Message(older.back()).rfind(previous, 0), 0u) << older.back();
}

TEST_F(CrashLogTest, KeysAndUserIdAreRewrittenAsOneDocument) {
    CrashLog log(dir_);
    log.SetKey("opened_time", "3");
    log.SetKey("opened_time", "4");
    log.SetKey("other", "x");
    log.SetUserId("device-1");
    const auto document = nlohmann::json::parse(ReadBytes(log.keysFile()));
    EXPECT_EQ(document["keys"], (nlohmann::json{{"opened_time", "4"}, {"other", "x"}}));
    EXPECT_EQ(document["user_id"], "device-1");
    // No temporary file may be left beside the document once it is written.
    EXPECT_FALSE(fs::exists(log.keysFile().string() + ".tmp"));
}

TEST_F(CrashLogTest, TextThatIsNotUtf8DoesNotStopTheKeysFile) {
    CrashLog log(dir_);
    // These two bytes are not valid UTF-8, and the JSON library throws on such text by default.
    // The test asks only that the document still parses and has its keys, not what becomes of the
    // value.
    log.SetKey("bad", "\xff\xfe");
    EXPECT_TRUE(nlohmann::json::parse(ReadBytes(log.keysFile())).contains("keys"));
}

TEST_F(CrashLogTest, AnUnwritableDirectoryWarnsOnceAndIsOtherwiseIgnored) {
    // A plain file in place of the parent folder makes every write fail, for root too. The three
    // calls below still give one warning between them.
    std::ofstream(dir_ / "file") << "x";
    CrashLog log(dir_ / "file" / "sub");
    log.Append("a");
    log.Append("b");
    log.SetKey("k", "v");
    EXPECT_EQ(logged_.size(), 1u);
}

TEST_F(CrashLogTest, GivenAWriterTheFilesAreWrittenOffTheCallerInOrder) {
    BackgroundWorker writer;
    // The writer is declared first so that it outlives the log that holds its pointer.
    CrashLog log(dir_, 300, &writer);
    for (int i = 0; i < 20; ++i) log.Append("line " + std::to_string(i));
    log.SetKey("opened_time", "2");
    writer.Flush();
    const auto current = Lines(log.logFile());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(Message(current.back()), "line 19");
    EXPECT_TRUE(fs::exists(log.rotatedLogFile())) << "rotation happens on the writer too";
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(log.keysFile()))["keys"]["opened_time"], "2");
}

TEST_F(CrashLogTest, AWritersFaultIsWarnedOnceOnTheCallersNextLine) {
    std::ofstream(dir_ / "file") << "x";
    BackgroundWorker writer;
    CrashLog log(dir_ / "file" / "sub", CrashLog::kDefaultMaxBytes, &writer);
    log.Append("a");
    // Flushing lets the failure happen on the writer first; it is then kept until the next Append,
    // which logs it from the calling thread.
    writer.Flush();
    EXPECT_TRUE(logged_.empty()) << "the engine log is the main thread's";
    log.Append("b");
    log.Append("c");
    writer.Flush();
    EXPECT_EQ(logged_.size(), 1u);
}

}  // namespace
}  // namespace engine
