// What the remote configuration service makes of its own state file across launches, on a
// clock of the test's: a throttle end or fetch time a damaged or hostile file holds, and an
// ETag that is no entity tag. Each launch is a new service on the same file; the source is a
// fake that counts the fetches it was asked for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "game/services/RemoteConfigService.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Quarn::RemoteConfigService;
using Quarn::RemoteFetchAnswer;
using std::chrono::system_clock;
using testing_support::ScratchDir;

// The service owns the source and destroys it when a launch ends, so the tally and the tags are
// references into the fixture and outlive it. Fetch calls `done` before it returns, which is why a
// launch can read its outcome without waiting.
struct CountingSource : Quarn::RemoteConfigSource {
    explicit CountingSource(int& fetches, std::vector<std::string>& etags, RemoteFetchAnswer answer)
        : fetches(fetches), etags(etags), answer(std::move(answer)) {}
    void Fetch(const std::string& etag, std::function<void(RemoteFetchAnswer)> done) override {
        ++fetches;
        etags.push_back(etag);
        done(answer);
    }
    int& fetches;
    std::vector<std::string>& etags;
    RemoteFetchAnswer answer;
};

RemoteFetchAnswer Values(std::string etag = "\"v1\"") {
    RemoteFetchAnswer answer;
    answer.kind = RemoteFetchAnswer::Kind::Values;
    answer.values = {{"difficulty", "2"}};
    answer.etag = std::move(etag);
    return answer;
}

// Same unit as the `_ms` fields of the state file, so a stored number compares directly with a
// test's time point.
int64_t Millis(system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

class RemoteConfigState : public testing::Test {
protected:
    // The sink captures `this`, so TearDown has to remove it before the fixture is destroyed; a
    // later log line would otherwise write into a dead vector.
    void SetUp() override {
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink_);
    }
    // One launch at `now`: the service is made (reading the file) and asked to fetch once.
    Quarn::FetchTaskState Launch(system_clock::time_point now, RemoteFetchAnswer answer = Values()) {
        // `now` is captured by value: the clock stands still for the whole launch, and time passes
        // between launches only through the argument.
        RemoteConfigService service(std::make_unique<CountingSource>(fetches, etags, std::move(answer)), file(),
                                    nullptr, [now] { return now; });
        // Starts as Canceled, which no test here expects, so a callback that never ran cannot pass
        // for a completed or a faulted fetch.
        Quarn::FetchTaskState state = Quarn::FetchTaskState::Canceled;
        service.FetchAsync(0s, [&](Quarn::FetchTaskState s) { state = s; });
        return state;
    }
    void Store(const json& state) { testing_support::WriteBytes(file(), state.dump()); }
    json Stored() const { return json::parse(testing_support::ReadBytes(file())); }
    std::filesystem::path file() const { return dir.path() / "remote_config.json"; }
    bool Logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    ScratchDir dir{"quarn-remote-state"};
    std::vector<std::string> log;
    // Adds up over the launches of one test, as does `etags`; googletest builds a new fixture, and
    // so a new directory, for each test.
    int fetches = 0;
    std::vector<std::string> etags;
    const system_clock::time_point start = system_clock::from_time_t(1800000000);  // 2027-01-15

private:
    int sink_ = 0;
};

// The stored end lies 365 days ahead and the first launch cuts it to start + 24h. The second
// launch, at 23h, finds an end one hour away, within its own day, and must leave it alone: were it
// pushed out again, the launch at 25h would still be throttled.
TEST_F(RemoteConfigState, AThrottleKeptBeyondADayEndsADayAfterTheLaunchThatReadIt) {
    Store({{"fetched", json::object()}, {"active", json::object()}, {"throttled_until_ms", Millis(start + 24h * 365)}});
    EXPECT_EQ(Launch(start), Quarn::FetchTaskState::Faulted);
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(Stored()["throttled_until_ms"], Millis(start + 24h)) << "the clamped end is what the file keeps";

    EXPECT_EQ(Launch(start + 23h), Quarn::FetchTaskState::Faulted);
    EXPECT_EQ(fetches, 0) << "still inside the day";
    EXPECT_EQ(Launch(start + 25h), Quarn::FetchTaskState::Completed);
    EXPECT_EQ(fetches, 1) << "the day is over: the source is asked again";
}

struct StoredTimeCase {
    const char* name;
    const char* key;
    // Kept as json rather than int64_t so that the largest uint64_t stays an unsigned number in
    // the file, one that no int64_t can hold.
    json value;
};
// googletest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const StoredTimeCase& c, std::ostream* os) { *os << c.name; }

class RemoteConfigStoredTime : public RemoteConfigState, public testing::WithParamInterface<StoredTimeCase> {};

// Milliseconds beyond what the clock holds (about 1678 to 2262) read as no time at all.
TEST_P(RemoteConfigStoredTime, ATimeOutOfTheClocksRangeReadsAsNoneWithALog) {
    const StoredTimeCase& c = GetParam();
    Store({{"fetched", {{"difficulty", "4"}}}, {"active", {{"difficulty", "4"}}}, {c.key, c.value}});
    EXPECT_EQ(Launch(start), Quarn::FetchTaskState::Completed) << "no throttle in force";
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(Logged(std::string("Remote config: stored ") + c.key)) << testing::PrintToString(log);
    // Holds for the throttle cases too, whose file had no fetch time: the completed fetch writes
    // the launch's own time.
    EXPECT_EQ(Stored()["fetch_time_ms"], Millis(start));
}

// The year cases fit easily in an int64_t as milliseconds and fail only on conversion:
// 10,413,792,000,000 ms is about 1.04e19 ns, while a signed 64-bit count of nanoseconds ends near
// 9.22e18.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigStoredTime,
    testing::Values(StoredTimeCase{"FetchTimeInt64Max", "fetch_time_ms", std::numeric_limits<int64_t>::max()},
                    StoredTimeCase{"FetchTimeInt64Min", "fetch_time_ms", std::numeric_limits<int64_t>::min()},
                    StoredTimeCase{"FetchTimeUint64Max", "fetch_time_ms", std::numeric_limits<uint64_t>::max()},
                    StoredTimeCase{"ThrottleInt64Max", "throttled_until_ms", std::numeric_limits<int64_t>::max()},
                    StoredTimeCase{"ThrottleYear2300", "throttled_until_ms", int64_t(10'413'792'000'000)},
                    StoredTimeCase{"ThrottleYear1600", "throttled_until_ms", int64_t(-11'676'096'000'000)}),
    testing_support::CaseName());

// An entity tag is one quoted string, optionally after W/. Here a line break and more text follow
// the closing quote, so the answer's values are accepted but its tag is dropped.
TEST_F(RemoteConfigState, AnETagThatIsNoEntityTagIsNeitherKeptNorSentBack) {
    EXPECT_EQ(Launch(start, Values("\"v1\"\r\nX-Injected: 1")), Quarn::FetchTaskState::Completed);
    EXPECT_EQ(Stored()["etag"], "") << "refused before it is stored";
    EXPECT_TRUE(Logged("is not an entity tag")) << testing::PrintToString(log);

    // A file that holds one anyway (written by hand or by an older build) does not send it.
    json state = Stored();
    state["etag"] = "\"v2\"\rX-Injected: 1";
    Store(state);
    Launch(start + 1h);
    // The last element is what the service handed to Fetch, taken from the file before the answer
    // came; the answer's own tag shows up one launch later.
    EXPECT_EQ(etags.back(), "");
    // The first launch of a round stores the tag and the second sends it. That second launch is
    // answered with "v1", so a tag left from the round before cannot satisfy the check. The empty
    // quoted string counts as a tag, unlike an empty text.
    for (const char* good : {"\"v3\"", "W/\"weak-4\"", "\"\""}) {
        Launch(start + 2h, Values(good));
        Launch(start + 3h);
        EXPECT_EQ(etags.back(), good) << "an entity tag is kept and sent back";
    }
}

}  // namespace
