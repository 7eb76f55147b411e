// The remote fetch of RemoteConfigure end to end: the real HTTP client against a JSON document
// served on the loopback interface, through the remote configuration service, into the
// preference store. Each answer a server can give is checked by what ends up stored and what
// is logged; relaunches on the same data directory show what is kept between launches.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "CaseName.h"
#include "RemoteFetchWorld.h"
#include "TestFiles.h"
#include "engine/core/UtcTime.h"
#include "game/foundation/Consts.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Quarn::Consts;
using testing_support::LoopbackServer;
using testing_support::RemoteFetchWorld;
using testing_support::ScratchDir;

// What a player's store holds before the fetch: none of it a reader's default.
void SeedStore(engine::MemoryPreferenceStore& store) {
    // ExpectSeeded repeats these numbers, so the two change together. PREFS_FIT_WITH_SUGGESTION is
    // left unset on purpose: its absence afterwards shows that a failed fetch creates no key
    // either.
    store.SetInt(Consts::PREFS_DIFFICULTY, 3);
    store.SetInt(Consts::PREFS_INTERSTITIAL_INTERVAL, 99);
    store.SetInt(Consts::PREFS_ENABLE_APP_OPEN_AD, 1);
    store.SetInt(Consts::PREFS_ENABLE_CONTINUE_POPUP, 1);
    store.SetString(Consts::PREFS_SPAWN_ROADMAP, "stored road map");
    store.SetInt(Consts::PREFS_BREAK_BLOCK_STYLE, 7);
}

// Each read passes a default that differs from the seeded value (-1 or "-"), so a key that was
// erased fails the check instead of passing for an untouched one.
void ExpectSeeded(engine::MemoryPreferenceStore& store) {
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 3);
    EXPECT_EQ(store.GetInt(Consts::PREFS_INTERSTITIAL_INTERVAL, -1), 99);
    EXPECT_EQ(store.GetInt(Consts::PREFS_ENABLE_APP_OPEN_AD, -1), 1);
    EXPECT_EQ(store.GetInt(Consts::PREFS_ENABLE_CONTINUE_POPUP, -1), 1);
    EXPECT_EQ(store.GetString(Consts::PREFS_SPAWN_ROADMAP, "-"), "stored road map");
    EXPECT_EQ(store.GetInt(Consts::PREFS_BREAK_BLOCK_STYLE, -1), 7);
    EXPECT_FALSE(store.HasKey(Consts::PREFS_FIT_WITH_SUGGESTION));
}

// The data directory and the store belong to the fixture and the launches to the test bodies, so
// one test can make several launches over the same kept state. A launch hands the store's address
// to PrefsUtils until its destructor runs, so the store has to outlive it.
class RemoteFetch : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so without a server no
        // test goes on to wait for answers that cannot come.
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        SeedStore(store);
    }
    Quarn::RemoteConfigSettings Json(const std::string& url) {
        Quarn::RemoteConfigSettings remote;
        remote.source = Quarn::RemoteConfigSettings::Source::Json;
        remote.url = url;
        return remote;
    }
    // The answers are a list, handed out request by request: with two in it, the first fetch gets
    // the first and the next fetch the second.
    void Serve(const json& answers) { server.Routes({{"/config.json", answers}}); }

    LoopbackServer server;
    ScratchDir data{"quarn-remote-fetch"};
    engine::MemoryPreferenceStore store;
};

TEST_F(RemoteFetch, EveryValueTypeIsStoredUnderItsKeyAsTheTableSays) {
    // Nearly every value has a type its key would not suggest. Numbers lose their fraction (2.9 is
    // stored as 2, 3.5 as 3), a numeric text is read as a number ("45" as 45), and "TRUE", "on"
    // and "yes" count as 1 while "no" counts as 0. fit_with_suggestion is 1.7, which is cut to 1
    // and so stored as 1.
    const json document = {{"difficulty", 2.9},
                           {"ads_interval", "45"},
                           {"enable_banner", true},
                           {"resume_ads", false},
                           {"show_open_ads_resume", "TRUE"},
                           {"show_open_ads", 1},
                           {"show_open_ads_first_open", true},
                           {"enable_continue_popup", "no"},
                           {"rating_popup", "on"},
                           {"enable_highscore_screen", 0},
                           {"enable_sound_select_block", "yes"},
                           {"block_groups", json::array({{{"Id", 1}, {"BlockIds", "1,2"}}})},
                           {"block_spawn_roadmap", R"({"id":3,"roadmaps":[]})"},
                           {"fit_with_suggestion", 1.7},
                           {"breaking_lines_suggest_condition", 3.5},
                           {"fit_block_ids", "1,2,3"},
                           {"unique_block_one_spawn", ""},
                           {"break_block_style", 0}};
    Serve({{{"body", document.dump()}}});
    RemoteFetchWorld launch(store, data.path(), Json(server.Url("/config.json")));
    EXPECT_FALSE(launch.remote().hasFetched()) << "false from the start";
    // FetchData only starts the request. The answer is handled while Await pumps the services and
    // steps the scene, which is why hasFetched is still false on the next line.
    launch.remote().FetchData();
    EXPECT_FALSE(launch.remote().hasFetched()) << "false until the answer is handled";
    ASSERT_TRUE(launch.Await());

    // The map compares its keys as pointers, not as text. That is enough here because it is only
    // walked through, in no particular order.
    const std::map<const char*, int> integers = {
        {Consts::PREFS_DIFFICULTY, 2},
        {Consts::PREFS_INTERSTITIAL_INTERVAL, 45},
        {Consts::PREFS_ENABLE_BANNER_ADS, 1},
        {Consts::PREFS_ENABLE_RESUME_ADS, 0},
        {Consts::PREFS_ENABLE_RESUME_ADS_WITH_AOA, 1},
        {Consts::PREFS_ENABLE_APP_OPEN_AD, 1},
        {Consts::PREFS_ENABLE_APP_OPEN_AD_FIRST_OPEN, 1},
        {Consts::PREFS_ENABLE_CONTINUE_POPUP, 0},
        {Consts::PREFS_ENABLE_RATING_POPUP, 1},
        {Consts::PREFS_ENABLE_HIGHSCORE_SCREEN, 0},
        {Consts::PREFS_ENABLE_SOUND_SELECT_BLOCK, 1},
        {Consts::PREFS_FIT_WITH_SUGGESTION, 1},
        {Consts::PREFS_LINES_CONDITION_SUGGESTION, 3},
        {Consts::PREFS_BREAK_BLOCK_STYLE, 0},
    };
    // -100 is none of the expected values, so a key that was never written fails, and the key in
    // the message tells which one.
    for (const auto& [key, value] : integers) EXPECT_EQ(store.GetInt(key, -100), value) << key;
    // A value that is not a text is stored as its JSON text. Both sides are compared as parsed
    // JSON, so spacing in the stored form does not matter, while the road map below was sent as a
    // text and must come back character for character.
    EXPECT_EQ(json::parse(store.GetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, "")), document["block_groups"]);
    EXPECT_EQ(store.GetString(Consts::PREFS_SPAWN_ROADMAP, "-"), R"({"id":3,"roadmaps":[]})");
    EXPECT_EQ(store.GetString(Consts::PREFS_BLOCK_FOR_FIT_STRING, "-"), "1,2,3");
    // An empty text is a value like another and gets stored. Were the key missing, the default "-"
    // would come back.
    EXPECT_EQ(store.GetString(Consts::PREFS_NOT_MORE_BLOCK_IN_ONE_SPAWN, "-"), "");
    // Each entry is a part of a line, searched for after the line that matched the one before, and
    // other lines may lie between. The third entry stops before the time because that changes from
    // run to run.
    EXPECT_TRUE(launch.LoggedInOrder({"Remote is fetching data...", "Fetch completed successfully!",
                                      "Remote data loaded and ready (last fetch time ", "Saving remote data!",
                                      "Remote Config - enableAppOpenAdFirstOpen: True"}));
    const auto request = server.Requests("/config.json").at(0);
    EXPECT_EQ(request["method"], "GET");
    EXPECT_FALSE(request["headers"].contains("if-none-match")) << "no tag to send yet";
}

// A missing key is not the same as a refused value: it overwrites. The seeded difficulty 3, app
// open ad 1, continue popup 1 and break style 7 all end as 0 here, whereas a number out of range
// leaves the stored one alone.
TEST_F(RemoteFetch, AKeyTheDocumentLacksStoresZeroFalseOrTheEmptyText) {
    Serve({{{"body", R"({"fit_with_suggestion": 2, "ads_interval": 12})"}}});
    RemoteFetchWorld launch(store, data.path(), Json(server.Url("/config.json")));
    ASSERT_TRUE(launch.Fetch());
    EXPECT_EQ(store.GetInt(Consts::PREFS_INTERSTITIAL_INTERVAL, -1), 12);
    EXPECT_EQ(store.GetInt(Consts::PREFS_FIT_WITH_SUGGESTION, -1), 0) << "2 is not 1";
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 0);
    EXPECT_EQ(store.GetInt(Consts::PREFS_ENABLE_APP_OPEN_AD, -1), 0) << "a missing show_open_ads turns it off";
    EXPECT_EQ(store.GetInt(Consts::PREFS_ENABLE_CONTINUE_POPUP, -1), 0);
    EXPECT_EQ(store.GetInt(Consts::PREFS_BREAK_BLOCK_STYLE, -1), 0);
    EXPECT_TRUE(store.HasKey(Consts::PREFS_SPAWN_ROADMAP));
    EXPECT_EQ(store.GetString(Consts::PREFS_SPAWN_ROADMAP, "-"), "") << "the decoder falls back to the shipped one";
    EXPECT_EQ(store.GetString(Consts::PREFS_BLOCK_FOR_FIT_STRING, "-"), "");
    EXPECT_GE(launch.LogIndex("Remote Config - enableAppOpenAdFirstOpen: False"), 0);
}

// The cases share one server, data directory and store. That works because none of them may store
// anything, so each finds the seed as the first one did; a case that succeeds would spoil it for
// those after it.
TEST_F(RemoteFetch, AFailedFetchStoresNothingAndStillEndsTheWait) {
    struct Case {
        const char* name;
        json answer;
        const char* reason;  // as the service logs it
    };
    // A reason is cut where the text varies: the HTTP 500 one ends before the port, and "imed out"
    // fits either case of the first letter. The oversized body is a single space repeated 1048577
    // times, one byte more than the 1048576 allowed.
    const Case cases[] = {
        {"HTTP 500", {{"status", 500}, {"body", "oops"}}, "HTTP 500 from http://127.0.0.1:"},
        {"a timeout", {{"delay", 3}, {"body", "{}"}}, "imed out"},
        {"malformed JSON", {{"body", R"({"difficulty": )"}}, "the document is not JSON"},
        {"not an object", {{"body", "[1, 2, 3]"}}, "the document is not a JSON object"},
        {"a body over 1 MiB", {{"body", " "}, {"repeat", (1 << 20) + 1}}, "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(json::array({c.answer}));
        // A new launch for each case starts with an empty log, so a line from an earlier case
        // cannot satisfy this one. The 400 ms limit is well below the 3 s delay of the timeout
        // case and keeps that case short.
        RemoteFetchWorld launch(store, data.path(), Json(server.Url("/config.json")), 400ms);
        // True means that the answer was handled, not that it was good: a failure sets hasFetched
        // as well, so whatever waits for it is not left hanging.
        ASSERT_TRUE(launch.Fetch());
        ExpectSeeded(store);
        EXPECT_TRUE(launch.LoggedInOrder({c.reason, "Fetch encountered an error.", "Fetch failed for unknown reason"}))
            << testing::PrintToString(launch.log);
        EXPECT_EQ(launch.LogIndex("Saving remote data!"), -1);
    }
}

TEST_F(RemoteFetch, ThrottledUntilRetryAfterAndNotAskedAgainBeforeThen) {
    Serve({{{"status", 429}, {"headers", {{"Retry-After", "120"}}}}});
    // Taken before the request goes out, so the throttle cannot end earlier than 120 s after it.
    // The checks below allow a second of rounding on either side, 119 s and 121 s.
    const auto before = std::chrono::system_clock::now();
    {
        // The inner block ends this launch before the next begins. Its destructor puts the earlier
        // services back and clears the store in PrefsUtils, which would cut off a launch already
        // running.
        RemoteFetchWorld launch(store, data.path(), Json(server.Url("/config.json")));
        ASSERT_TRUE(launch.Fetch());
        const auto end = Quarn::Services().RemoteConfig().Info().throttledEndTime;
        EXPECT_GE(end, before + 119s);
        EXPECT_LE(end, std::chrono::system_clock::now() + 121s);
        EXPECT_TRUE(
            launch.LoggedInOrder({"Fetch encountered an error.", "Fetch throttled until " + engine::UtcTimeText(end)}));
        ExpectSeeded(store);
        ASSERT_TRUE(launch.Fetch());
        // The server's own count is the proof, since a log line could not show that no request
        // went out. It runs on across launches, so it must still be 1 after the relaunch below.
        EXPECT_EQ(server.Requests("/config.json").size(), 1u) << "asked again while throttled";
    }
    // The throttle outlives the launch.
    RemoteFetchWorld next(store, data.path(), Json(server.Url("/config.json")));
    ASSERT_TRUE(next.Fetch());
    EXPECT_GE(next.LogIndex("Fetch throttled until "), 0);
    EXPECT_EQ(server.Requests("/config.json").size(), 1u);
}

TEST_F(RemoteFetch, The304OnTheETagKeepsTheLastValuesAcrossLaunches) {
    // The quotes are part of an HTTP entity tag, so the tag is "v1" with its quotes and has to
    // come back in If-None-Match just so. The second answer has no body: the values can only come
    // from what the first launch kept.
    Serve({{{"headers", {{"ETag", "\"v1\""}}}, {"body", R"({"difficulty": 2, "show_open_ads": true})"}},
           {{"status", 304}, {"headers", {{"ETag", "\"v1\""}}}}});
    {
        RemoteFetchWorld first(store, data.path(), Json(server.Url("/config.json")));
        ASSERT_TRUE(first.Fetch());
    }
    // The first launch left 2 here. Writing 9 over it makes the 2 at the end proof that the 304
    // stored the kept values again, not a leftover in the preference store.
    store.SetInt(Consts::PREFS_DIFFICULTY, 9);
    RemoteFetchWorld second(store, data.path(), Json(server.Url("/config.json")));
    // Read before the second fetch, so the value comes from the data directory and not from the
    // 304.
    EXPECT_EQ(Quarn::Services().RemoteConfig().GetValue("difficulty").StringValue(), "2")
        << "kept from the last launch";
    ASSERT_TRUE(second.Fetch());
    const auto requests = server.Requests("/config.json");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["headers"]["if-none-match"], "\"v1\"");
    EXPECT_GE(second.LogIndex("Fetch completed successfully!"), 0);
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 2);
    EXPECT_EQ(store.GetInt(Consts::PREFS_ENABLE_APP_OPEN_AD, -1), 1);
}

TEST_F(RemoteFetch, AFileAddressServesTheDocumentToo) {
    testing_support::WriteBytes(data.path() / "remote.json", R"({"difficulty": 1, "ads_interval": 20})");
    RemoteFetchWorld launch(store, data.path(), Json("file://" + (data.path() / "remote.json").string()));
    ASSERT_TRUE(launch.Fetch());
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 1);
    EXPECT_EQ(store.GetInt(Consts::PREFS_INTERSTITIAL_INTERVAL, -1), 20);
}

// Refusal works value by value. 1e20 and -7e15 do not fit an int and leave 3 and 99 in place,
// while the 1 in the same document replaces the seeded 7.
TEST_F(RemoteFetch, ANumberBeyondAnIntegerKeepsTheStoredValue) {
    Serve({{{"body", R"({"difficulty": 1e20, "ads_interval": -7e15, "break_block_style": 1})"}}});
    RemoteFetchWorld launch(store, data.path(), Json(server.Url("/config.json")));
    ASSERT_TRUE(launch.Fetch());
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 3);
    EXPECT_EQ(store.GetInt(Consts::PREFS_INTERSTITIAL_INTERVAL, -1), 99);
    EXPECT_EQ(store.GetInt(Consts::PREFS_BREAK_BLOCK_STYLE, -1), 1);
    EXPECT_GE(launch.LogIndex("Remote value out of range, kept the stored one: difficulty"), 0);
}

// Each remote number has the range its reader can use; one outside it is a broken document,
// logged, and the stored value stays.
struct RangeCase {
    const char* name;
    const char* remoteKey;
    const char* prefsKey;
    // A double, so that a case can carry a fraction such as 86400.9.
    double value;
    std::optional<int> stored;  // none: what was stored stays
};
// googletest finds this by the argument's namespace and uses it in messages; without it a case
// would show up as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RemoteNumberRange : public testing::TestWithParam<RangeCase> {
protected:
    ScratchDir data{"quarn-remote-range"};
    engine::MemoryPreferenceStore store;
};

TEST_P(RemoteNumberRange, AValueOutsideItsKeysRangeKeepsTheStoredOne) {
    const RangeCase& c = GetParam();
    SeedStore(store);
    // SeedStore leaves this key out. With 4 in it, the refused line counts have a stored value to
    // keep that is neither 0 nor the -100 default.
    store.SetInt(Consts::PREFS_LINES_CONDITION_SUGGESTION, 4);
    const auto document = data.path() / "remote.json";
    testing_support::WriteBytes(document, json{{c.remoteKey, c.value}}.dump());
    Quarn::RemoteConfigSettings remote;
    remote.source = Quarn::RemoteConfigSettings::Source::Json;
    remote.url = "file://" + document.string();
    RemoteFetchWorld launch(store, data.path(), remote);
    // Read before the fetch, as the expected result of a refused case. For 86401 the case names no
    // stored value, so the interval must still be the seeded 99; for 0 it names 0, which must
    // replace the 99.
    const int before = store.GetInt(c.prefsKey, -100);
    ASSERT_TRUE(launch.Fetch());
    EXPECT_EQ(store.GetInt(c.prefsKey, -100), c.stored.value_or(before));
    // Compares two truths, so it checks both ways: a refused value must be logged with its key,
    // and an accepted one must not be.
    EXPECT_EQ(launch.LogIndex(std::string("Remote value out of range, kept the stored one: ") + c.remoteKey) >= 0,
              !c.stored.has_value())
        << testing::PrintToString(launch.log);
}

// The cases sit on both sides of each bound: 0 to 86400 for the interval, up to 1000 for the
// difficulty, 255 for the break style and 20 for the lines. 86400.9 is accepted as 86400, so a
// fraction above the upper bound does not count against it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteNumberRange,
    testing::Values(
        RangeCase{"IntervalInt32Min", "ads_interval", Consts::PREFS_INTERSTITIAL_INTERVAL, -2147483648.0, std::nullopt},
        RangeCase{"IntervalMinusOne", "ads_interval", Consts::PREFS_INTERSTITIAL_INTERVAL, -1, std::nullopt},
        RangeCase{"IntervalOverADay", "ads_interval", Consts::PREFS_INTERSTITIAL_INTERVAL, 86401, std::nullopt},
        RangeCase{"IntervalZero", "ads_interval", Consts::PREFS_INTERSTITIAL_INTERVAL, 0, 0},
        RangeCase{"IntervalADay", "ads_interval", Consts::PREFS_INTERSTITIAL_INTERVAL, 86400.9, 86400},
        RangeCase{"DifficultyNegative", "difficulty", Consts::PREFS_DIFFICULTY, -1, std::nullopt},
        RangeCase{"DifficultyTooHigh", "difficulty", Consts::PREFS_DIFFICULTY, 1001, std::nullopt},
        RangeCase{"DifficultyHighest", "difficulty", Consts::PREFS_DIFFICULTY, 1000, 1000},
        RangeCase{"BreakStyleNegative", "break_block_style", Consts::PREFS_BREAK_BLOCK_STYLE, -1, std::nullopt},
        RangeCase{"BreakStyleTooHigh", "break_block_style", Consts::PREFS_BREAK_BLOCK_STYLE, 256, std::nullopt},
        RangeCase{"BreakStyleHighest", "break_block_style", Consts::PREFS_BREAK_BLOCK_STYLE, 255, 255},
        RangeCase{"LinesNegative", "breaking_lines_suggest_condition", Consts::PREFS_LINES_CONDITION_SUGGESTION, -3.5,
                  std::nullopt},
        RangeCase{"LinesTooMany", "breaking_lines_suggest_condition", Consts::PREFS_LINES_CONDITION_SUGGESTION, 21,
                  std::nullopt},
        RangeCase{"LinesMost", "breaking_lines_suggest_condition", Consts::PREFS_LINES_CONDITION_SUGGESTION, 20, 20}),
    testing_support::CaseName());

TEST_F(RemoteFetch, ASecondFetchWhileOneIsOutIsCanceledAndReportsItPending) {
    Serve({{{"delay", 0.3}, {"body", R"({"difficulty": 1})"}}});
    RemoteFetchWorld launch(store, data.path(), Json(server.Url("/config.json")));
    // Nothing is pumped between the two calls, so the first is surely still out when the second
    // comes. The two log lines are expected at once, before any pumping.
    launch.remote().FetchData();
    launch.remote().FetchData();
    EXPECT_TRUE(launch.LoggedInOrder({"Fetch canceled.", "Latest Fetch call still pending."}));
    // Waits for the save line, because it is the first call's answer that matters here. It must
    // still be stored although the second call was canceled, and the single request shows that the
    // second never reached the server.
    ASSERT_TRUE(testing_support::PumpUntil([] { Quarn::Services().Pump(); },
                                           [&] { return launch.LogIndex("Saving remote data!") >= 0; }));
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 1);
    EXPECT_EQ(server.Requests("/config.json").size(), 1u);
}

}  // namespace
