// The score service's client against a loopback fake of the service: a refused score leaves the
// queue at once with its reason and is never sent again, a 401 registers the player again once,
// and answers out of form (wrong lengths of hex, names, ranks, sizes, nesting) are refused whole,
// nothing of them kept. The back-off runs on the test's own clock; only the network is waited for.
#include "game/services/leaderboard/LeaderboardClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "CaseName.h"
#include "LoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/desktop/CurlHttpClient.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/foundation/PrefsUtils.h"

namespace {

using nlohmann::json;
using Vantor::Leaderboard::BoardState;
using Vantor::Leaderboard::LeaderboardClient;
using Vantor::Leaderboard::SubmissionQueue;

constexpr const char* kDate = "2027-01-04";
// The service's form is 32 hex digits for an id and 64 for a token, in lower case. The letters
// used in this file, a to f, are all hex digits, and a different letter for each player keeps
// their tokens apart.
const std::string kId(32, 'a');
const std::string kToken(64, 'b');
const std::string kScores = std::string("/v1/daily/") + kDate + "/scores";
const std::string kTop = std::string("/v1/daily/") + kDate + "/top";
const std::string kAround = std::string("/v1/daily/") + kDate + "/around/me";

// The body is sent as text, so it is dumped here. An answer whose body must not be well-formed
// JSON is written out by hand in its case instead.
json Answer(int status, const json& body, json headers = json::object()) {
    return {{"status", status}, {"body", body.dump()}, {"headers", headers}};
}
json Registration(const std::string& token = kToken) {
    return Answer(201, {{"id", kId}, {"token", token}, {"name", "Brave Otter 42"}});
}
json Refusal(int status, const char* reason) { return Answer(status, {{"error", reason}, {"message", "No."}}); }

// The order of the members matters: the client takes a reference to the HTTP client and the
// address of the running server, so both are declared before it and destroyed after it.
class LeaderboardClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        Quarn::PrefsUtils::SetStore(&store);
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::Log::SetEcho(false);
    }
    // PrefsUtils and the log hold on to members of this fixture. They are released here because
    // TearDown runs before those members are destroyed.
    void TearDown() override {
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink);
        Quarn::PrefsUtils::SetStore(nullptr);
    }
    // Pumps until nothing is out and nothing more is due now.
    void Settle() {
        // One answer can make the next request due, as a registration does for the waiting score,
        // so a single pump is not enough. Each round lets the client start what is due and then
        // waits for the network. The test's clock stands still meanwhile, so a request held back
        // by a wait does not go out here. A failed ASSERT leaves only this helper, not the test
        // that called it.
        for (int i = 0; i < 20; ++i) {
            client.Pump();
            ASSERT_TRUE(testing_support::PumpUntil([&] { http.Pump(); }, [&] { return !client.busy(); }));
        }
    }
    // Counts from the start of the test, so later checks state totals and not what was sent since
    // the last one.
    size_t Sent(const std::string& path) const { return server.Requests(path).size(); }
    bool Logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    testing_support::LoopbackServer server;
    engine::MemoryPreferenceStore store;
    engine::CurlHttpClient http;
    // Seconds on the clock the client is given. Tests move it by hand, which makes waits of any
    // length instant and exact.
    double now = 100;
    LeaderboardClient client{http, server.Url(""), [this] { return now; }};
    std::vector<std::string> log;
    int sink = 0;
};

struct RefusedCase {
    const char* name;
    int status;
    const char* reason;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// The base already is a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RefusedScore : public LeaderboardClientTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedScore, IsDroppedAtOnceWithItsReasonAndNeverSentAgain) {
    server.Routes({{"/v1/players", {Registration()}}, {kScores, {Refusal(GetParam().status, GetParam().reason)}}});
    SubmissionQueue::Add(kDate, R"({"format":"quarn-replay"})");
    client.QueueChanged();
    Settle();
    EXPECT_EQ(Sent(kScores), 1u);
    EXPECT_EQ(client.queueLength(), 0u);
    // An emptied queue takes its key out of the store and does not leave an empty list behind.
    EXPECT_FALSE(store.HasKey(SubmissionQueue::PREFS_LEADERBOARD_QUEUE));
    // An hour goes far past the waits seen in these tests, so a score that was still queued for
    // another try would be sent by the next Settle.
    now += 3600;
    Settle();
    EXPECT_EQ(Sent(kScores), 1u) << "a refused score is never sent again";
    // A find result of 0 means that the text starts this way, for example "2027-01-04:
    // already_ranked".
    EXPECT_EQ(client.lastRefusal().find(std::string(kDate) + ": " + GetParam().reason), 0u) << client.lastRefusal();
    EXPECT_TRUE(Logged("refused the score of 2027-01-04")) << "a log line names the day";
}

// These statuses are final for a score. A 401 and a 503 are not: the tests below show the score
// staying in the queue after them.
INSTANTIATE_TEST_SUITE_P(LeaderboardClientTest, RefusedScore,
                         testing::Values(RefusedCase{"AlreadyRanked", 409, "already_ranked"},
                                         RefusedCase{"WrongHash", 422, "wrong_hash"},
                                         RefusedCase{"ScoreMismatch", 422, "score_mismatch"},
                                         RefusedCase{"BadDocument", 400, "bad_document"},
                                         RefusedCase{"TooLarge", 413, "too_large"}),
                         testing_support::CaseName());

// The expected course is register, score refused with 401, register again, score accepted. The
// first score request carries the token of b's and the second the token of c's, and the second
// token is the one left in the store.
TEST_F(LeaderboardClientTest, A401RegistersAgainOnceAndSendsWithTheNewToken) {
    const std::string second(64, 'c');
    server.Routes(
        {{"/v1/players", {Registration(), Registration(second)}},
         {kScores, {Refusal(401, "unauthorized"), Answer(201, {{"rank", 3}, {"score", 0}, {"entries", 9}})}}});
    SubmissionQueue::Add(kDate, R"({"format":"quarn-replay"})");
    client.QueueChanged();
    Settle();
    const auto sent = server.Requests(kScores);
    // Fatal, because the next lines index both requests.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer " + kToken);
    EXPECT_EQ(sent[1]["headers"]["authorization"], "Bearer " + second);
    EXPECT_EQ(Sent("/v1/players"), 2u);
    EXPECT_EQ(client.queueLength(), 0u);
    EXPECT_EQ(store.GetString(LeaderboardClient::PREFS_LEADERBOARD_TOKEN, ""), second);
    for (const std::string& line : log) EXPECT_EQ(line.find(kToken), std::string::npos) << "a token in the log";
}

TEST_F(LeaderboardClientTest, A401AfterRegisteringAgainWaitsInsteadOfRegisteringForEver) {
    // Each path has a single answer, which serves every request to it, so the 401 never goes away.
    // The client registers, sends, registers once more, sends once more and then waits. Without
    // that limit the rounds of Settle would push both counts past 2.
    server.Routes({{"/v1/players", {Registration()}}, {kScores, {Refusal(401, "unauthorized")}}});
    SubmissionQueue::Add(kDate, R"({"format":"quarn-replay"})");
    client.QueueChanged();
    Settle();
    EXPECT_EQ(Sent("/v1/players"), 2u);
    EXPECT_EQ(Sent(kScores), 2u);
    EXPECT_EQ(client.queueLength(), 1u) << "kept: the service may know the player again later";
}

TEST_F(LeaderboardClientTest, APlayerOfAnotherServiceRegistersAnewAndItsTokenNeverGoesHere) {
    const std::string foreign(64, 'f');
    store.SetString(LeaderboardClient::PREFS_LEADERBOARD_ID, std::string(32, 'e'));
    store.SetString(LeaderboardClient::PREFS_LEADERBOARD_TOKEN, foreign);
    store.SetString(LeaderboardClient::PREFS_LEADERBOARD_NAME, "Old Name");
    // This address is what makes the stored player foreign: id, token and name are all in good
    // form, yet the client treats them as absent before any request is made.
    store.SetString(LeaderboardClient::PREFS_LEADERBOARD_SERVICE, "https://other.example");
    server.Routes(
        {{"/v1/players", {Registration()}}, {kScores, {Answer(201, {{"rank", 1}, {"score", 0}, {"entries", 1}})}}});
    EXPECT_FALSE(client.registered());
    EXPECT_EQ(client.name(), "");
    SubmissionQueue::Add(kDate, R"({"format":"quarn-replay"})");
    client.QueueChanged();
    Settle();
    EXPECT_EQ(Sent("/v1/players"), 1u);
    // Searches every request whole, headers and body alike, so the foreign token would be found
    // wherever it was put.
    for (const json& request : server.Requests()) EXPECT_EQ(request.dump().find(foreign), std::string::npos);
    EXPECT_EQ(server.Requests(kScores).at(0)["headers"]["authorization"], "Bearer " + kToken);
    EXPECT_EQ(client.name(), "Brave Otter 42");
}

TEST_F(LeaderboardClientTest, RetryAfterHoldsTheNextTryBackAndTheBackOffGrows) {
    // The clock starts at 100. The first 503 asks for 20 s, so nothing goes out at 119 and the
    // second try goes out at 121. The second 503 names no time, so the client's own wait of 10 s
    // applies: nothing at 130, the third try at 132.
    server.Routes({{"/v1/players", {Registration()}},
                   {kScores,
                    {Answer(503, {{"error", "unavailable"}}, {{"Retry-After", "20"}}), Answer(503, json::object()),
                     Answer(201, {{"rank", 1}, {"score", 0}, {"entries", 1}})}}});
    SubmissionQueue::Add(kDate, R"({"format":"quarn-replay"})");
    client.QueueChanged();
    Settle();
    EXPECT_EQ(Sent(kScores), 1u);
    now += 19;
    Settle();
    EXPECT_EQ(Sent(kScores), 1u) << "the service asked for 20 s";
    now += 2;
    Settle();
    EXPECT_EQ(Sent(kScores), 2u);
    now += 9;
    Settle();
    EXPECT_EQ(Sent(kScores), 2u) << "the second failure waits 10 s";
    now += 2;
    Settle();
    EXPECT_EQ(Sent(kScores), 3u);
    EXPECT_EQ(client.queueLength(), 0u);
}

struct BadAnswerCase {
    const char* name;
    // Chooses both the route whose answer is replaced and the set of checks that follows, as a bad
    // registration and a bad list leave different traces.
    std::string path;
    json answer;
    const char* error;
};
void PrintTo(const BadAnswerCase& c, std::ostream* os) { *os << c.name; }

class BadAnswer : public LeaderboardClientTest, public testing::WithParamInterface<BadAnswerCase> {};

json TopOf(json rows, int entries = 40) { return Answer(200, {{"date", kDate}, {"entries", entries}, {"top", rows}}); }
json RowOf(int rank, const std::string& name, int score = 10) {
    return {{"rank", rank}, {"name", name}, {"score", score}, {"me", false}};
}

// Every answer of the table is refused whole: no player is kept from a bad registration, no
// row from a bad list, and the screen's state says offline.
TEST_P(BadAnswer, IsRefusedWholeAndNothingOfItIsKept) {
    // Good answers for both paths come first and the case then replaces one of them, so the
    // refusal can only be due to the answer under test.
    json routes = {{"/v1/players", {Registration()}}, {kTop, {TopOf(json::array({RowOf(1, "Calm Fox 1")}))}}};
    routes[GetParam().path] = json::array({GetParam().answer});
    server.Routes(routes);
    client.Refresh(kDate);
    Settle();
    EXPECT_TRUE(Logged(GetParam().error));
    if (GetParam().path == "/v1/players") {
        EXPECT_FALSE(client.registered());
        EXPECT_FALSE(store.HasKey(LeaderboardClient::PREFS_LEADERBOARD_TOKEN));
        EXPECT_EQ(client.name(), "");
    } else {
        EXPECT_TRUE(client.top().empty());
        EXPECT_EQ(client.state(), BoardState::Offline);
        // The reason is kept for the screen as well as logged, with other text allowed around it.
        EXPECT_NE(client.lastError().find(GetParam().error), std::string::npos) << client.lastError();
    }
}

const std::string kLongName(49, 'x');

// Each answer breaks one rule and keeps to the others. 1024 spaces repeated 70 times make 71680
// bytes, over the 65536 allowed. Rank 41 is past the 40 entries TopOf gives by default. The score
// of 2000000000 still fits a 32-bit int, so it is refused by a limit and not by overflow. The
// deeply nested body is valid JSON, but is reported as "not JSON" all the same.
INSTANTIATE_TEST_SUITE_P(
    LeaderboardClientTest, BadAnswer,
    testing::Values(
        BadAnswerCase{"ShortToken", "/v1/players", Registration(std::string(63, 'b')), "bad \"token\""},
        BadAnswerCase{"UpperCaseToken", "/v1/players", Registration(std::string(64, 'B')), "bad \"token\""},
        BadAnswerCase{"NameWithANewLine", "/v1/players",
                      Answer(201, {{"id", kId}, {"token", kToken}, {"name", "Brave\nOtter"}}), "bad \"name\""},
        BadAnswerCase{"NotJson", kTop, {{"status", 200}, {"body", "<html>"}}, "not JSON"},
        BadAnswerCase{
            "Oversize", kTop, {{"status", 200}, {"body", std::string(1024, ' ')}, {"repeat", 70}}, "larger than 65536"},
        BadAnswerCase{"TooDeep", kTop, {{"status", 200}, {"body", R"({"top":[{"name":[[[["x"]]]]}]})"}}, "not JSON"},
        BadAnswerCase{"RankZero", kTop, TopOf(json::array({RowOf(0, "Calm Fox")})), "bad \"rank\""},
        BadAnswerCase{"RankPastEntries", kTop, TopOf(json::array({RowOf(41, "Calm Fox")})), "past the number"},
        BadAnswerCase{"HugeScore", kTop, TopOf(json::array({RowOf(1, "Calm Fox", 2'000'000'000)})), "bad \"score\""},
        BadAnswerCase{"FractionalScore", kTop,
                      TopOf(json::array({{{"rank", 1}, {"name", "A"}, {"score", 1.5}, {"me", false}}})),
                      "bad \"score\""},
        BadAnswerCase{"LongName", kTop, TopOf(json::array({RowOf(1, kLongName)})), "bad \"name\""},
        BadAnswerCase{"RanksOutOfOrder", kTop, TopOf(json::array({RowOf(2, "A"), RowOf(1, "B")})), "out of order"},
        BadAnswerCase{"AnotherDay", kTop, Answer(200, {{"date", "2027-01-05"}, {"entries", 0}, {"top", json::array()}}),
                      "another day"},
        BadAnswerCase{"TooManyRows", kTop,
                      TopOf(
                          [] {
                              json rows = json::array();
                              // The ranks run from 1 to 101 in order, and the list claims 500
                              // entries, so neither the order nor the entry count is at fault and
                              // only the number of rows is.
                              for (int i = 1; i <= 101; ++i) rows.push_back(RowOf(i, "A"));
                              return rows;
                          }(),
                          500),
                      "more than 100 rows"}),
    testing_support::CaseName());

TEST_F(LeaderboardClientTest, TheRowsAroundThePlayerAndTheNewNameAreTaken) {
    // The player's own row is written out because RowOf always sets "me" to false. Its rank 17 and
    // score 9 match those beside the list in the answer below.
    json around =
        json::array({RowOf(16, "Calm Fox"), {{"rank", 17}, {"name", "Brave Otter 42"}, {"score", 9}, {"me", true}}});
    server.Routes(
        {{"/v1/players", {Registration()}},
         {kTop, {TopOf(json::array({RowOf(1, "Calm Fox 1")}), 40)}},
         {kAround, {Answer(200, {{"date", kDate}, {"entries", 40}, {"rank", 17}, {"score", 9}, {"around", around}})}},
         {"/v1/players/me/name", {Answer(200, {{"id", kId}, {"name", "Quiet Lynx 7"}})}}});
    client.Refresh(kDate);
    Settle();
    EXPECT_EQ(client.state(), BoardState::Online);
    ASSERT_EQ(client.around().size(), 2u);
    EXPECT_TRUE(client.around()[1].me);
    EXPECT_EQ(client.myRank(), 17);
    EXPECT_EQ(client.name(), "Brave Otter 42");
    // Until this answer arrives the name is the one from the registration. The rename replaces the
    // name only, and goes out under the token the player already has.
    client.DrawNewName();
    Settle();
    EXPECT_EQ(client.name(), "Quiet Lynx 7");
    EXPECT_EQ(server.Requests("/v1/players/me/name")[0]["headers"]["authorization"], "Bearer " + kToken);
}

}  // namespace
