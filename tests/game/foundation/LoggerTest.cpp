/*
 * Checks where each logging call ends up and how its text is built. A message goes to the engine
 * log, where the fixture's sink collects it, to a crash log in a temporary directory, and to a
 * mocked crash service. Keys, user ids and exceptions go to the local crash log, and to the
 * service only while it says it is available. Logger holds its receivers as static pointers, so
 * the fixture sets them before each test and clears them after it, before the objects behind them
 * are destroyed or another test begins.
 */
#include "game/foundation/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>
#include "TestFiles.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Log.h"
#include "engine/prefs/CrashLog.h"
#include "game/foundation/ICrashReportService.h"

namespace Quarn {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Property;
using ::testing::Return;
using ::testing::StrEq;
using ::testing::StrictMock;

// Tests wrap it in StrictMock where an unexpected call must fail, and in NiceMock where questions
// about availability are beside the point.
class MockCrashReportService : public ICrashReportService {
public:
    MOCK_METHOD(bool, IsAvailable, (), (const, override));
    MOCK_METHOD(void, Log, (std::string_view), (override));
    MOCK_METHOD(void, SetKey, (std::string_view, std::string_view), (override));
    MOCK_METHOD(void, SetUserId, (std::string_view), (override));
    MOCK_METHOD(void, RecordException, (const std::exception&), (override));
};

struct Line {
    engine::LogLevel level;
    std::string text;
    // Lets a test compare the whole list of collected lines, levels and order included, in one
    // expectation.
    bool operator==(const Line&) const = default;
    friend void PrintTo(const Line& line, std::ostream* os) { *os << int(line.level) << " \"" << line.text << '"'; }
};

// The messages of crash.log, without their times.
std::vector<std::string> CrashLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // The first 25 characters of a line are cut off as its time. A shorter line would make substr
    // throw, so a change to the prefix has to be followed here. A file that cannot be opened gives
    // an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(25));
    return lines;
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it made over the X's, so this must be a writable array, and dir_
        // may be set only after the call.
        char pattern[] = "/tmp/quarn-logger-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        crashLog_ = std::make_unique<engine::CrashLog>(dir_);
        Logger::SetCrashLog(crashLog_.get());
        engine::Log::SetEcho(false);
        // The sink captures the fixture itself, so it has to be removed before the fixture goes
        // away.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetEcho(true);
        // A mock set by a test is a local of the test body and is already destroyed by now, so the
        // pointer to it must be dropped before the next test logs.
        Logger::SetCrashReportService(nullptr);
        // Logger lets go of the crash log first and the object is destroyed after that; the other
        // way round it would hold a dangling pointer for a moment.
        Logger::SetCrashLog(nullptr);
        crashLog_.reset();
        // With an error code, remove_all reports a failure without throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string LastText() const { return lines_.empty() ? "<nothing logged>" : lines_.back().text; }

    fs::path dir_;
    std::unique_ptr<engine::CrashLog> crashLog_;
    int sink_ = 0;
    std::vector<Line> lines_;
};

TEST_F(LoggerTest, EachLevelReachesTheEngineLogAndBothCrashReceivers) {
    NiceMock<MockCrashReportService> service;
    // The service calls itself unavailable and must still receive the plain log lines;
    // availability governs the other calls only.
    ON_CALL(service, IsAvailable()).WillByDefault(Return(false));
    Logger::SetCrashReportService(&service);
    ::testing::InSequence order;
    EXPECT_CALL(service, Log(StrEq("debug")));
    EXPECT_CALL(service, Log(StrEq("warning")));
    EXPECT_CALL(service, Log(StrEq("error")));
    // A list puts a space after each item, the last one too, so even a single item ends in a
    // space.
    EXPECT_CALL(service, Log(StrEq("list ")));

    Logger::d("debug");
    Logger::w("warning");
    Logger::e("error");
    Logger::e({"list"});

    EXPECT_EQ(lines_, (std::vector<Line>{{engine::LogLevel::Info, "debug"},
                                         {engine::LogLevel::Warning, "warning"},
                                         {engine::LogLevel::Error, "error"},
                                         {engine::LogLevel::Error, "list "}}));
    EXPECT_EQ(CrashLines(crashLog_->logFile()), (std::vector<std::string>{"debug", "warning", "error", "list "}));
}

struct MessageCase {
    const char* name;
    // The call is stored and not made while the table is built, because the sink that collects its
    // text exists only once SetUp has run.
    std::function<void()> log;
    const char* expected;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class LoggerMessageTest : public LoggerTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(LoggerMessageTest, BuildsTheText) {
    GetParam().log();
    // ASSERT stops the test here if nothing was logged, before lines_[0] is read.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].text, GetParam().expected);
}

// These stand at namespace scope so that the lambdas below can use them without a capture.
const std::vector<int32_t> kSpawn = {1, 4, 7};
const std::array<int32_t, 1> kOne = {5};

// Two layouts are covered. A braced list of items puts a space after each, so a label that already
// ends in one is followed by two. A label with numbers gives the label, a colon and a space, then
// the numbers joined by " - " with nothing after the last; with no numbers, "Spawn: " remains.
INSTANTIATE_TEST_SUITE_P(
    Arrays, LoggerMessageTest,
    ::testing::Values(
        MessageCase{"LabelEndingInASpace",
                    [] {
                        Logger::d({"Log queued events! Count: ", 3});
                    },
                    "Log queued events! Count:  3 "},
        MessageCase{"Bools",
                    [] {
                        Logger::d({"Show", true, false});
                    },
                    "Show True False "},
        MessageCase{"Reals",
                    [] {
                        // Reals take their short form: 0.1f is not widened to 0.10000000149, 2.0
                        // loses its point, and the large one is written with a capital E and a
                        // signed exponent.
                        Logger::d({1.5f, 0.1f, 2.0, -0.25, 1e20f});
                    },
                    "1.5 0.1 2 -0.25 1E+20 "},
        MessageCase{"OddReals",
                    [] {
                        Logger::d({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<float>::infinity()});
                    },
                    "NaN Infinity -Infinity "},
        MessageCase{
            "WideIntegers",
            [] {
                // Both ends of the 64-bit range must come out whole, and a uint8_t counts as a
                // number, so 200 is printed as digits and not as a character.
                Logger::d({std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(), uint8_t(200)});
            },
            "-9223372036854775808 18446744073709551615 200 "},
        MessageCase{"Texts",
                    [] {
                        const std::string owned = "owned";
                        // A null pointer adds empty text but keeps its space, which makes three
                        // spaces between "temp" and "end".
                        Logger::d({owned, std::string_view("view"), 'c', std::string("temp"), nullptr,
                                   static_cast<const char*>(nullptr), "end"});
                    },
                    "owned view c temp   end "},
        MessageCase{"Empty", [] { Logger::d(std::initializer_list<Logger::Item>{}); }, ""},
        MessageCase{"NumberList", [] { Logger::d("Spawn", kSpawn); }, "Spawn: 1 - 4 - 7"},
        MessageCase{"NumberListOfOne", [] { Logger::d("Spawn", std::span<const int32_t>(kOne)); }, "Spawn: 5"},
        MessageCase{"NumberListEmpty", [] { Logger::d("Spawn", std::vector<int32_t>{}); }, "Spawn: "},
        MessageCase{"NumberArrayEmpty", [] { Logger::d("Spawn", std::span<const int32_t>()); }, "Spawn: "},
        MessageCase{"NegativeNumbers",
                    [] {
                        Logger::d("T", {-1, 0});
                    },
                    "T: -1 - 0"}),
    testing_support::CaseName());

TEST_F(LoggerTest, ADateTimeLogsNothing) {
    // StrictMock turns any call into a failure, so the service may not even be asked whether it is
    // available.
    StrictMock<MockCrashReportService> service;
    Logger::SetCrashReportService(&service);
    Logger::d(std::chrono::system_clock::now());
    EXPECT_TRUE(lines_.empty());
    EXPECT_TRUE(CrashLines(crashLog_->logFile()).empty());
}

TEST_F(LoggerTest, CrashLogRecordsTheSameWhateverIsError) {
    // The flag changes nothing in the crash log: both calls leave the same line, and neither
    // reaches the engine log.
    Logger::CrashlyticsLog("a", true);
    Logger::CrashlyticsLog("a", false);
    EXPECT_EQ(CrashLines(crashLog_->logFile()), (std::vector<std::string>{"a", "a"}));
    EXPECT_TRUE(lines_.empty()) << "the crash-report log is not the engine log";
}

TEST_F(LoggerTest, SetKeyWithoutTheServiceStillRecordsTheLocalMetadata) {
    Logger::CrashlyticsSetKey("opened_time", "1");
    Logger::CrashlyticsSetUserId("device-42");
    // Custom keys sit in an object of their own under "keys", while the user id stands beside it
    // at the top level.
    const auto keys = nlohmann::json::parse(ReadBytes(crashLog_->keysFile()));
    EXPECT_EQ(keys["keys"]["opened_time"], "1");
    EXPECT_EQ(keys["user_id"], "device-42");
}

TEST_F(LoggerTest, AnUnavailableServiceGetsOnlyLogLines) {
    // No expectation is set for SetKey, SetUserId or RecordException, so a call to one of them
    // while the service is unavailable fails the test.
    StrictMock<MockCrashReportService> service;
    EXPECT_CALL(service, IsAvailable()).WillRepeatedly(Return(false));
    EXPECT_CALL(service, Log(StrEq("line")));
    Logger::SetCrashReportService(&service);
    Logger::d("line");
    Logger::CrashlyticsSetKey("opened_time", "2");
    Logger::CrashlyticsSetUserId("device");
    Logger::CrashlyticsException(std::runtime_error("boom"));
    // The key and the exception that the service did not get are still in the local files.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(crashLog_->keysFile()))["keys"]["opened_time"], "2");
    EXPECT_EQ(CrashLines(crashLog_->logFile()).back(), "Non-fatal exception: boom");
}

TEST_F(LoggerTest, AnAvailableServiceGetsKeysUserIdAndExceptions) {
    // Log has no expectation here, so an exception handed to the service must not reach it a
    // second time as a log line.
    StrictMock<MockCrashReportService> service;
    EXPECT_CALL(service, IsAvailable()).WillRepeatedly(Return(true));
    EXPECT_CALL(service, SetKey(StrEq("opened_time"), StrEq("3")));
    EXPECT_CALL(service, SetUserId(StrEq("device")));
    // The exception arrives as a reference to its base class, so it is recognised by its what()
    // text.
    EXPECT_CALL(service, RecordException(Property(&std::exception::what, StrEq("boom"))));
    Logger::SetCrashReportService(&service);
    Logger::CrashlyticsSetKey("opened_time", "3");
    Logger::CrashlyticsSetUserId("device");
    Logger::CrashlyticsException(std::runtime_error("boom"));
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(crashLog_->keysFile()))["keys"]["opened_time"], "3");
}

TEST_F(LoggerTest, WithNeitherReceiverLoggingStillWorks) {
    // Only Logger's pointer is cleared. The fixture's crash log lives on, so its path can still be
    // asked for at the end to show that no keys file was written.
    Logger::SetCrashLog(nullptr);
    Logger::w({"only the engine log", 1});
    Logger::CrashlyticsSetKey("k", "v");
    Logger::CrashlyticsException(std::runtime_error("x"));
    // The last line is still the warning, so neither the key nor the exception added one to the
    // engine log.
    EXPECT_EQ(LastText(), "only the engine log 1 ");
    EXPECT_FALSE(fs::exists(crashLog_->keysFile()));
}

}  // namespace
}  // namespace Quarn
