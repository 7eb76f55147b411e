// The score service through its HTTP API, as the game's client uses it: players register, submit
// the replay of a day, and read the board; every replay is played again by the service, and a
// forged one is refused with its reason and leaves no row behind.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "CaseName.h"
#include "PlayerNames.h"
#include "ServerWorld.h"
#include "ShippedDaily.h"

namespace Quarn::ServerTests {
namespace {

using nlohmann::json;

// Runs a real service process with its clock set to a fixed time and checks both its HTTP answers
// and the rows it leaves in the database. The usual path is to register a player, post a replay
// from BotReplay with that player's token, then read the board back. ServerApi gives each of its
// tests a new process and emptied tables, so ranks and counts start from nothing. ForgedReplay
// reuses that fixture to run one test body over a table of altered replays, while the ServerLimits
// tests start their own process with tighter settings. The clock, the day constants and the dates
// spelled out in paths and expected answers belong together and must change together.
constexpr const char* kNow = "2027-01-04T12:00:00Z";
constexpr CalendarDay kToday{2027, 1, 4};
// Ended 12 hours before kNow, so it is well inside the 36 hours in which a finished day still
// takes scores.
constexpr CalendarDay kYesterday{2027, 1, 3};
const std::string kScores = "/v1/daily/2027-01-04/scores";

class ServerApi : public ::testing::Test {
protected:
    // The server member is constructed with the fixture, so the process is already up when the
    // tables are emptied here, before the test body registers anyone.
    void SetUp() override { Cluster::Empty(); }
    // Counts score rows, of one player or, with no id, of the whole table. The scores refer to a
    // player by the internal key, so the public id from registration has to be looked up first.
    int64_t Rows(const std::string& playerId = "") const {
        const std::string where =
            playerId.empty() ? "" : " where player = (select key from players where id = '" + playerId + "')";
        return std::stoll(Cluster::Query("select count(*) from daily_scores" + where));
    }
    ServerProcess server{kNow};
};

TEST_F(ServerApi, EntriesAreRankedByTheReplayedScoreThenByWhoCameFirst) {
    const auto a = server.Register(), b = server.Register(), c = server.Register(), d = server.Register();
    ASSERT_EQ(a.token.size(), 64u);
    EXPECT_TRUE(Server::IsPlayerName(a.name)) << a.name;
    EXPECT_EQ(a.id.size(), 32u);
    EXPECT_NE(a.token, b.token);
    EXPECT_EQ(Cluster::Query("select count(*) from players where token_hash = '" + a.token + "'"), "0")
        << "only the token's hash is stored";

    // The ranking checks need two clearly different scores. With equal ones the order would come
    // from arrival time instead, hence the assertion that follows.
    const ReplayDocument full = BotReplay(kToday), shortGame = BotReplay(kToday, 0, 4);
    ASSERT_GT(full.score, shortGame.score);
    HttpAnswer r = server.Post(kScores, WriteReplay(full), a.token);
    ASSERT_EQ(r.status, 201) << r.body;
    EXPECT_EQ(r.Json(),
              json({{"rank", 1}, {"score", full.score}, {"entries", 1}, {"date", "2027-01-04"}, {"name", a.name}}));
    r = server.Post(kScores, WriteReplay(shortGame), b.token);
    ASSERT_EQ(r.status, 201) << r.body;
    // b is second for now; c's tie with a then pushes b down to third, giving a, c, b in the lists
    // below.
    EXPECT_EQ(r.Json()["rank"], 2);
    // The same score as a's, later: after a, before the lower score.
    r = server.Post(kScores, WriteReplay(full), c.token);
    ASSERT_EQ(r.status, 201) << r.body;
    EXPECT_EQ(r.Json()["rank"], 2);
    EXPECT_EQ(r.Json()["entries"], 3);

    // Asked with c's token, so the me flag must be true on c's row and false on the other two.
    r = server.Get("/v1/daily/2027-01-04/top?limit=10", c.token);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(
        r.Json(),
        json({{"date", "2027-01-04"},
              {"entries", 3},
              {"top", json::array({{{"rank", 1}, {"name", a.name}, {"score", full.score}, {"me", false}},
                                   {{"rank", 2}, {"name", c.name}, {"score", full.score}, {"me", true}},
                                   {{"rank", 3}, {"name", b.name}, {"score", shortGame.score}, {"me", false}}})}}));
    EXPECT_EQ(server.Get("/v1/daily/2027-01-04/top?limit=2").Json()["top"].size(), 2u);

    r = server.Get("/v1/daily/2027-01-04/around/me", b.token);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.Json()["rank"], 3);
    EXPECT_EQ(r.Json()["score"], shortGame.score);
    EXPECT_EQ(r.Json()["around"],
              json::array({{{"rank", 1}, {"name", a.name}, {"score", full.score}, {"me", false}},
                           {{"rank", 2}, {"name", c.name}, {"score", full.score}, {"me", false}},
                           {{"rank", 3}, {"name", b.name}, {"score", shortGame.score}, {"me", true}}}));
    r = server.Get("/v1/daily/2027-01-04/around/me", a.token);
    EXPECT_EQ(r.Json()["around"].size(), 3u);
    EXPECT_EQ(r.Json()["around"][0]["me"], true);
    // d is registered but has posted nothing: the board still reports its 3 entries, with a null
    // rank and an empty neighbourhood instead of an error.
    r = server.Get("/v1/daily/2027-01-04/around/me", d.token);
    EXPECT_EQ(r.Json(), json({{"date", "2027-01-04"}, {"entries", 3}, {"rank", nullptr}, {"around", json::array()}}));
}

TEST_F(ServerApi, OneRankedReplayAPlayerAndDayAndTheSameOneAgainIsTheSameEntry) {
    const auto a = server.Register();
    const std::string text = WriteReplay(BotReplay(kToday));
    const HttpAnswer first = server.Post(kScores, text, a.token);
    ASSERT_EQ(first.status, 201) << first.body;
    // Posting identical text again is harmless for a client that lost the first answer: it gets
    // 200 instead of 201, with the same body, and no second row.
    const HttpAnswer again = server.Post(kScores, text, a.token);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.Json(), first.Json());
    // A different replay for the same day is a conflict, even though it is a valid game; the first
    // one stays as the player's entry.
    const HttpAnswer other = server.Post(kScores, WriteReplay(BotReplay(kToday, 7)), a.token);
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(other.Json()["error"], "already_ranked");
    EXPECT_EQ(Rows(a.id), 1);
    EXPECT_EQ(server.Get("/v1/daily/2027-01-04/top").Json()["entries"], 1);
    // Yesterday is still open, and another day's entry of its own.
    EXPECT_EQ(server.Post("/v1/daily/2027-01-03/scores", WriteReplay(BotReplay(kYesterday)), a.token).status, 201);
}

TEST_F(ServerApi, ATokenTheServiceDidNotIssueIsRefused) {
    const auto a = server.Register();
    const std::string text = WriteReplay(BotReplay(kToday));
    std::string forged = a.token;
    // Swaps the first character for one that is sure to differ: an 'a' becomes 'b', anything else
    // becomes 'a'. The length stays at 64, so this token can't be refused for its shape.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    // Besides the altered token: one of the wrong form, a real one cut to 63 of its 64 characters,
    // and an empty one. Reading one's own rank and renaming must refuse them just as posting does.
    for (const std::string& token : {forged, std::string("not-a-token"), a.token.substr(0, 63), std::string()}) {
        const HttpAnswer r = server.Post(kScores, text, token);
        EXPECT_EQ(r.status, 401) << token;
        EXPECT_EQ(r.Json()["error"], "unauthorized");
        EXPECT_EQ(server.Get("/v1/daily/2027-01-04/around/me", token).status, 401);
        EXPECT_EQ(server.Post("/v1/players/me/name", "", token).status, 401);
    }
    EXPECT_EQ(Rows(), 0);
    // The same empty request succeeds with the real token, so the 401s above came from the token
    // and not from the missing body. The stored name must match the one in the answer.
    const HttpAnswer renamed = server.Post("/v1/players/me/name", "", a.token);
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.Json()["id"], a.id);
    EXPECT_EQ(Cluster::Query("select name from players where id = '" + a.id + "'"), renamed.Json()["name"]);
}

// One refusal case: how to turn a good replay into the posted body, and the answer expected for
// it. The replay is passed by value, so a case can alter it freely. A move of -1 means that the
// case expects no particular move index, and the test then skips that check.
struct Forged {
    const char* name;
    std::function<std::string(ReplayDocument)> body;  // from the day's played replay
    int status;
    const char* reason;
    int move = -1;
};
// GoogleTest finds this by argument lookup and shows the case's name in failures, in place of the
// struct's raw bytes.
void PrintTo(const Forged& c, std::ostream* os) { *os << c.name; }

class ForgedReplay : public ServerApi, public ::testing::WithParamInterface<Forged> {};

// The status separates two kinds of refusal: 400 for a body that can't be read as a replay, 422
// for a readable one that breaks the rules, plus 413 for size.
TEST_P(ForgedReplay, IsRefusedWithItsReasonAndNoRowIsWritten) {
    const auto a = server.Register();
    const ReplayDocument played = BotReplay(kToday);
    const HttpAnswer r = server.Post(kScores, GetParam().body(played), a.token);
    EXPECT_EQ(r.status, GetParam().status) << r.body;
    const json j = r.Json();
    EXPECT_EQ(j.value("error", ""), GetParam().reason) << r.body;
    EXPECT_FALSE(j.value("message", "").empty());
    if (GetParam().move >= 0) {
        EXPECT_EQ(j.value("move", -1), GetParam().move);
    }
    EXPECT_EQ(Rows(), 0);
    // A refused replay spends nothing: the played one is still taken.
    EXPECT_EQ(server.Post(kScores, WriteReplay(played), a.token).status, 201);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ForgedReplay,
    ::testing::Values(
        Forged{"ClaimedScoreAboveTheReplayed",
               [](ReplayDocument d) {
                   // The moves are untouched, so replaying them yields the old score, 100 below
                   // the claim.
                   d.score += 100;
                   return WriteReplay(d);
               },
               422, "score_mismatch"},
        Forged{"ClaimedTraysOtherThanDealt",
               [](ReplayDocument d) {
                   // The tray count is checked against the replay as well, and shares its error
                   // code with the score.
                   d.trays += 1;
                   return WriteReplay(d);
               },
               422, "score_mismatch"},
        Forged{"AMoveOntoAFilledCell",
               [](ReplayDocument d) {
                   // Cell 0 of the second piece onto cell 0 of the first: the first move clears nothing.
                   d.moves[1].x = d.moves[0].x;
                   // Move indices count from zero, so the second move is reported as move 1.
                   d.moves[1].y = d.moves[0].y;
                   return WriteReplay(d);
               },
               422, "illegal_move", 1},
        Forged{"AnotherDaysReplay", [](ReplayDocument) { return WriteReplay(BotReplay(kYesterday)); }, 422,
               "wrong_day"},
        Forged{"AnotherChallengeDocument",
               [](ReplayDocument d) {
                   // Date and moves stay right here, leaving the hash as the sole ground for
                   // refusal.
                   d.documentHash = "0123456789abcdef";
                   return WriteReplay(d);
               },
               422, "wrong_hash"},
        Forged{"ATruncatedDocument",
               [](ReplayDocument d) {
                   const std::string whole = WriteReplay(d);
                   return whole.substr(0, whole.size() / 2);
               },
               400, "bad_document"},
        Forged{"ADeepDocument", [](ReplayDocument) { return std::string(5000, '[') + std::string(5000, ']'); }, 400,
               "bad_document"},
        Forged{"ADeepMovesArray",
               [](ReplayDocument d) {
                   std::string text = WriteReplay(d);
                   // The searched text is 9 characters long, so at points just past the opening
                   // bracket. It relies on WriteReplay putting no space after the colon.
                   const size_t at = text.find("\"moves\":[") + 9;
                   // The trailing comma keeps the text well-formed JSON: the nested arrays become
                   // a first element ahead of the real moves, so the refusal is not a syntax
                   // error.
                   return text.insert(at, std::string(20, '[') + std::string(20, ']') + ",");
               },
               400, "bad_document"},
        Forged{"NotJson", [](ReplayDocument) { return std::string("score=9999"); }, 400, "bad_document"},
        Forged{"ATenMegabyteBody", [](ReplayDocument) { return std::string(10 << 20, ' '); }, 413, "too_large"}),
    testing_support::CaseName());

// The closing time worked out: 2027-01-04 ends at midnight going into the 5th, and 36 hours later
// it is noon on the 6th.
TEST_F(ServerApi, DaysOpenFromTheirStartUntil36HoursAfterTheirEnd) {
    const auto a = server.Register();
    HttpAnswer r = server.Get("/v1/daily/2027-01-04");
    EXPECT_EQ(r.Json(), json({{"date", "2027-01-04"},
                              {"challenge", "daily-2027-01-04"},
                              {"documentHash", testing_support::ShippedDaily().documentHash},
                              {"closesAt", "2027-01-06T12:00:00Z"}}));
    // This day starts 12 hours after kNow. It is refused as not yet existing, with 404, whereas a
    // closed day gets 422.
    r = server.Post("/v1/daily/2027-01-05/scores", WriteReplay(BotReplay({2027, 1, 5})), a.token);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.Json()["error"], "future_day");
    EXPECT_EQ(server.Get("/v1/daily/2027-01-05").Json()["error"], "future_day");
    // 2027-01-02 ended 36 hours before the clock's start.
    r = server.Post("/v1/daily/2027-01-02/scores", WriteReplay(BotReplay({2027, 1, 2})), a.token);
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(r.Json()["error"], "too_late");
    // A day the calendar lacks, a month without its leading zero, a word, and a good date followed
    // by an encoded zero byte. The last would pass if the text were cut at that byte.
    for (const char* bad : {"2027-02-30", "2027-1-04", "yesterday", "2027-01-04%00"}) {
        r = server.Get(std::string("/v1/daily/") + bad + "/top");
        EXPECT_EQ(r.status, 400) << bad;
        EXPECT_EQ(r.Json()["error"], "bad_date");
    }
    EXPECT_EQ(Rows(), 0);
}

TEST_F(ServerApi, AnswersUnknownPathsMethodsAndLimitsWithTheirReasons) {
    // Known paths with the wrong method give 405, unknown ones 404. Limits of 0 and 101 are
    // refused, and so is 1e2, which would be 100 if exponents were accepted.
    const std::vector<std::tuple<std::string, std::string, int, std::string>> cases = {
        {"GET", "/v1/nothing", 404, "not_found"},
        {"GET", "/", 404, "not_found"},
        {"GET", "/v1/daily/2027-01-04/scores", 405, "method_not_allowed"},
        {"POST", "/v1/health", 405, "method_not_allowed"},
        {"DELETE", "/v1/players", 405, "method_not_allowed"},
        {"GET", "/v1/daily/2027-01-04/top?limit=0", 400, "bad_limit"},
        {"GET", "/v1/daily/2027-01-04/top?limit=101", 400, "bad_limit"},
        {"GET", "/v1/daily/2027-01-04/top?limit=-5", 400, "bad_limit"},
        {"GET", "/v1/daily/2027-01-04/top?limit=1e2", 400, "bad_limit"},
    };
    for (const auto& [method, path, status, reason] : cases) {
        const HttpAnswer r = Send(server.port(), {method, path, {}, {}});
        EXPECT_EQ(r.status, status) << method << " " << path;
        EXPECT_EQ(r.Json().value("error", ""), reason) << method << " " << path;
    }
    EXPECT_EQ(server.Get("/v1/health").Json(), json({{"status", "ok"}, {"database", "ok"}}));
    // Players can't choose their own name: a body carrying one is refused, as is a JSON array,
    // while an empty object with stray spaces is fine.
    EXPECT_EQ(server.Post("/v1/players", "{\"name\": \"Free Text\"}").status, 400);
    EXPECT_EQ(server.Post("/v1/players", "[]").status, 400);
    EXPECT_EQ(server.Post("/v1/players", " { } ").status, 201);
    // Headers past 8 KiB are refused before any of them is used.
    const HttpAnswer big = Send(server.port(), {"GET", "/v1/health", {}, {{"X-Padding", std::string(9000, 'x')}}});
    EXPECT_EQ(big.status, 431);
}

TEST_F(ServerApi, AnswersBrowsersOnlyFromTheConfiguredOrigins) {
    const HttpAnswer allowed = Send(server.port(), {"GET", "/v1/health", {}, {{"Origin", "http://localhost:8080"}}});
    EXPECT_EQ(allowed.headers.at("access-control-allow-origin"), "http://localhost:8080");
    EXPECT_EQ(allowed.headers.at("vary"), "Origin");
    // An origin that isn't configured still gets its answer, but without the allow header; it is
    // the browser that then withholds the answer from the page.
    const HttpAnswer other = Send(server.port(), {"GET", "/v1/health", {}, {{"Origin", "http://evil.example"}}});
    EXPECT_EQ(other.status, 200);
    EXPECT_FALSE(other.headers.contains("access-control-allow-origin"));
    const HttpAnswer preflight = Send(server.port(), {"OPTIONS", kScores, {}, {{"Origin", "http://localhost:8080"}}});
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.headers.at("access-control-allow-origin"), "http://localhost:8080");
    EXPECT_EQ(preflight.headers.at("access-control-allow-methods"), "GET, POST, OPTIONS");
    EXPECT_EQ(preflight.headers.at("access-control-allow-headers"), "Authorization, Content-Type");
    EXPECT_EQ(preflight.headers.at("access-control-max-age"), "600");
    const HttpAnswer refused = Send(server.port(), {"OPTIONS", kScores, {}, {{"Origin", "http://evil.example"}}});
    EXPECT_FALSE(refused.headers.contains("access-control-allow-origin"));
    EXPECT_FALSE(refused.headers.contains("access-control-allow-methods"));
}

TEST(ServerLimits, RateLimitsAnswer429WithRetryAfter) {
    Cluster::Empty();
    // At 0.001 a second, one request is regained in 1000 seconds, so within the test just the
    // burst of 2 counts.
    const json slow = {{"per_second", 0.001}, {"burst", 2}};
    ServerProcess server(kNow, {{"rate_limits", {{"register", slow}, {"player", slow}}}});
    const auto a = server.Register();
    server.Register();
    HttpAnswer r = server.Post("/v1/players", "");
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(r.Json()["error"], "rate_limited");
    EXPECT_GE(std::stoi(r.headers.at("retry-after")), 1);
    // Registering did not draw on the player limit, so both reads pass. They use up its burst, and
    // the post that follows is refused although its replay is good: reads and posts share one
    // allowance.
    EXPECT_EQ(server.Get("/v1/daily/2027-01-04/around/me", a.token).status, 200);
    EXPECT_EQ(server.Get("/v1/daily/2027-01-04/around/me", a.token).status, 200);
    r = server.Post(kScores, WriteReplay(BotReplay(kToday)), a.token);
    EXPECT_EQ(r.status, 429);
    EXPECT_TRUE(r.headers.contains("retry-after"));
}

TEST(ServerLimits, AClientThatDoesNotFinishItsRequestIsCutOff) {
    ServerProcess server(kNow, {{"limits", {{"read_seconds", 1}}}});
    const auto start = std::chrono::steady_clock::now();
    // Half a request, then nothing: the service closes the connection after its read limit.
    const HttpAnswer r = SendRaw(server.port(), "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n{");
    // The headers promise 10 body bytes and one is sent. Status 0 stands for a connection that
    // ended without an answer, and 5 seconds leaves ample room over the 1 second limit.
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Cutting off the stalled client must leave the service able to answer others.
    EXPECT_EQ(server.Get("/v1/health").status, 200);
}

}  // namespace
}  // namespace Quarn::ServerTests
