// The Firebase source of the remote configuration against a loopback fake of Firebase's
// installations and Remote Config endpoints, which checks every request as the real ones do
// and answers in their shapes: registration once, the token refreshed when it is about to
// expire, the fetch with the app id, project and key, and the ETag kept between launches.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "RemoteFetchWorld.h"
#include "ScopedEnvironment.h"
#include "TestFiles.h"
#include "game/foundation/Consts.h"
#include "game/services/FirebaseInstallation.h"

namespace {

using nlohmann::json;
using Quarn::Consts;
using testing_support::LoopbackServer;
using testing_support::RemoteFetchWorld;
using testing_support::ScratchDir;

// These three values go into both the fake server's expectations in Configure and the client's
// settings in Settings, so a launch agrees with the server unless a test changes one side on
// purpose, as the refused key case does.
constexpr const char* kProject = "quarn-test";
constexpr const char* kAppId = "1:1234567890:web:abcdef";
constexpr const char* kApiKey = "AIzaTestKey_123";

// A launch is a RemoteFetchWorld built over `store` and data.path(). Building a second one over
// the same two stands for the next launch, which finds the installation, ETag and values the first
// one kept. What happened is then read from three places: the launch's log, the store, and the
// requests the server recorded.
class FirebaseRemoteConfig : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // did not start. The default lifetime is 7 * 24 * 3600 = 604800 seconds, long enough that a
    // second launch still finds its token good.
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        Configure("604800s");
    }
    // `answer`: fields of the registration's answer the server chooses itself.
    void Configure(const char* expiresIn, const json& answer = json::object()) {
        // The ETag carries its own quotes because they are part of an HTTP entity tag, and the
        // client must send it back with them. The entries are texts, as in "false", which the
        // store later holds as 0.
        server.Firebase({{"project", kProject},
                         {"app_id", kAppId},
                         {"api_key", kApiKey},
                         {"expires_in", expiresIn},
                         {"etag", "\"etag-1\""},
                         {"answer", answer},
                         {"entries", {{"difficulty", "2"}, {"show_open_ads", "false"}, {"fit_block_ids", "4,5"}}}});
    }
    // Returned by value, so a test can alter its own copy, such as the key or the endpoints,
    // without touching later launches.
    Quarn::RemoteConfigSettings Settings() const {
        Quarn::RemoteConfigSettings remote;
        remote.source = Quarn::RemoteConfigSettings::Source::Firebase;
        remote.projectId = kProject;
        remote.appId = kAppId;
        remote.apiKey = kApiKey;
        remote.installationsEndpoint = server.Url("/fis/v1");
        remote.fetchEndpoint = server.Url("/rc/v1");
        return remote;
    }
    // The prefix here must match the one in Settings, since the client adds the rest itself:
    // "/fis/v1" becomes "/fis/v1/projects/quarn-test/installations". If they differ, the request
    // counts below find nothing.
    std::string InstallationsPath() const { return std::string("/fis/v1/projects/") + kProject + "/installations"; }
    std::string FetchPath() const { return std::string("/rc/v1/projects/") + kProject + "/namespaces/firebase:fetch"; }

    // These live in the fixture so that they outlast the launches, which are locals of the test
    // bodies.
    LoopbackServer server;
    ScratchDir data{"quarn-firebase"};
    engine::MemoryPreferenceStore store;
};

TEST_F(FirebaseRemoteConfig, RegistersOnceThenFetchesTheEntriesIntoTheStore) {
    {
        // The block ends the first launch before the next one starts over the same store and
        // directory.
        RemoteFetchWorld launch(store, data.path(), Settings());
        // A true result does not mean that values arrived: the tests of failing fetches assert it
        // too. Success is read from the log line and the store.
        ASSERT_TRUE(launch.Fetch());
        EXPECT_GE(launch.LogIndex("Fetch completed successfully!"), 0);
        // The key must not reach the log, whichever line might mention the request.
        for (const std::string& line : launch.log) EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
    }
    // The fallbacks -1 and "-" are values the server does not send, so a key that was not written
    // cannot pass for one that was.
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 2);
    EXPECT_EQ(store.GetInt(Consts::PREFS_ENABLE_APP_OPEN_AD, -1), 0);
    EXPECT_EQ(store.GetString(Consts::PREFS_BLOCK_FOR_FIT_STRING, "-"), "4,5");
    // The server sends no such entry, yet the result is "" and not the fallback "-", so the fetch
    // wrote the key as an empty text.
    EXPECT_EQ(store.GetString(Consts::PREFS_SPAWN_ROADMAP, "-"), "") << "an entry the template lacks";

    const auto registrations = server.Requests(InstallationsPath());
    ASSERT_EQ(registrations.size(), 1u);
    // The server records a body as text, so it takes a second parse to look inside.
    const json body = json::parse(registrations[0]["body"].get<std::string>());
    EXPECT_EQ(body["authVersion"], "FIS_v2");
    EXPECT_EQ(body["appId"], kAppId);
    const auto fetches = server.Requests(FetchPath());
    ASSERT_EQ(fetches.size(), 1u);
    // With no ETag kept yet, the client sends "*", which the fake answers with the full entries.
    EXPECT_EQ(fetches[0]["headers"]["if-none-match"], "*");
    const json fetch = json::parse(fetches[0]["body"].get<std::string>());
    // The id is already in the registration request, so the client makes it before asking, and
    // then fetches under the same one.
    EXPECT_EQ(fetch["app_instance_id"], body["fid"]);
    EXPECT_EQ(fetch["app_id"], kAppId);

    // The next launch neither registers nor gets anything new: the ETag answers 304.
    store.SetInt(Consts::PREFS_DIFFICULTY, 9);
    // The store was just set to 9. A 304 has no body, so the 2 expected at the end must come from
    // the values kept from the first fetch.
    RemoteFetchWorld next(store, data.path(), Settings());
    ASSERT_TRUE(next.Fetch());
    EXPECT_EQ(server.Requests(InstallationsPath()).size(), 1u);
    const auto again = server.Requests(FetchPath());
    // The server's record runs over both launches: index 0 is the first launch's fetch and index 1
    // this one's.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]["headers"]["if-none-match"], "\"etag-1\"");
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 2);
}

// 3000 seconds is 50 minutes. The first launch fetches with the token it has just been given,
// while the second finds the kept one due and must ask for another before it fetches.
TEST_F(FirebaseRemoteConfig, ATokenAboutToExpireIsRefreshedWithTheRefreshToken) {
    Configure("3000s");  // under the hour the client keeps in hand
    {
        RemoteFetchWorld first(store, data.path(), Settings());
        ASSERT_TRUE(first.Fetch());
    }
    RemoteFetchWorld second(store, data.path(), Settings());
    ASSERT_TRUE(second.Fetch());
    // The id is random, so the refresh path can only be built from the registration the server
    // saw. at(0) throws if there was none, which fails the test instead of reading past the end.
    const std::string tokenPath =
        InstallationsPath() + "/" +
        json::parse(server.Requests(InstallationsPath()).at(0)["body"].get<std::string>())["fid"].get<std::string>() +
        "/authTokens:generate";
    const auto refreshes = server.Requests(tokenPath);
    ASSERT_EQ(refreshes.size(), 1u);
    // rfind with position 0 tests for a prefix: the header must start with the scheme and the
    // refresh token, not with the token that is about to expire.
    EXPECT_EQ(refreshes[0]["headers"]["authorization"].get<std::string>().rfind("FIS_v2 refresh-", 0), 0u);
    EXPECT_EQ(server.Requests(FetchPath()).size(), 2u);
    EXPECT_GE(second.LogIndex("Fetch completed successfully!"), 0) << "the fake refuses a stale token";
}

TEST_F(FirebaseRemoteConfig, AForgottenInstallationRegistersAgain) {
    // The short lifetime makes the second launch ask for a new token under its kept id, which the
    // fresh server cannot grant.
    Configure("3000s");
    {
        RemoteFetchWorld first(store, data.path(), Settings());
        ASSERT_TRUE(first.Fetch());
    }
    // Another server: it has never heard of this installation.
    LoopbackServer fresh;
    // A difficulty of "1" instead of "2" shows in the store which of the two servers answered.
    fresh.Firebase(
        {{"project", kProject}, {"app_id", kAppId}, {"api_key", kApiKey}, {"entries", {{"difficulty", "1"}}}});
    Quarn::RemoteConfigSettings settings = Settings();
    settings.installationsEndpoint = fresh.Url("/fis/v1");
    settings.fetchEndpoint = fresh.Url("/rc/v1");
    // The same directory is passed on purpose: the launch has to start from the installation that
    // the first server registered.
    RemoteFetchWorld second(store, data.path(), settings);
    ASSERT_TRUE(second.Fetch());
    EXPECT_EQ(fresh.Requests(InstallationsPath()).size(), 1u);
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 1);
}

TEST_F(FirebaseRemoteConfig, AThrottledFetchAndABadKeyStoreNothing) {
    struct Case {
        const char* name;
        bool throttle;
        const char* logged;
    };
    // The two cases fail at different steps: the 429 meets the fetch itself, while the wrong key
    // is refused by the fake, which knows only kApiKey.
    for (Case c : {Case{"429", true, "Fetch throttled until "},
                   Case{"a refused key", false, "Fetch failed for unknown reason"}}) {
        SCOPED_TRACE(c.name);
        // A new directory per case keeps an installation or ETag of the first case from helping
        // the second.
        ScratchDir dir{"quarn-firebase-fail"};
        // 5 differs from the server's 2, so an unchanged value proves that nothing was written.
        store.SetInt(Consts::PREFS_DIFFICULTY, 5);
        Quarn::RemoteConfigSettings settings = Settings();
        // Only the fetch path is overridden, so registration still works and the 429 is what stops
        // the launch.
        if (c.throttle)
            server.Routes({{FetchPath(), {{{"status", 429}, {"headers", {{"Retry-After", "30"}}}}}}});
        else
            settings.apiKey = "wrong-key";
        RemoteFetchWorld launch(store, dir.path(), settings);
        ASSERT_TRUE(launch.Fetch());
        EXPECT_GE(launch.LogIndex(c.logged), 0);
        EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 5);
        // Empties the routes, so the 429 is not left standing for the next case.
        server.Routes(json::object());
    }
}

// What the installations service answers goes into a path and a header of the next request:
// an id or token outside its documented form is refused at once, never stored or sent.
struct ServerChoiceCase {
    const char* name;
    // The member of the registration's answer that Configure replaces with `value`; the rest of
    // the answer stays as the fake makes it.
    const char* field;
    const char* value;
    const char* logged;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type.
// Without it a failure would print the case as raw bytes.
void PrintTo(const ServerChoiceCase& c, std::ostream* os) { *os << c.name; }

// The fixture already is a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FirebaseServerChoice : public FirebaseRemoteConfig, public testing::WithParamInterface<ServerChoiceCase> {};

TEST_P(FirebaseServerChoice, AnIdOrTokenOutsideItsFormIsRefusedBeforeItIsStoredOrSent) {
    const ServerChoiceCase& c = GetParam();
    Configure("3000s", {{c.field, c.value}});  // a token due for refresh at the next launch
    // The second launch shows that nothing was kept. Had the first stored the answer, this one
    // would ask for a new token under the kept id; instead it registers again, which makes two
    // requests in all.
    for (int launch = 0; launch < 2; ++launch) {
        RemoteFetchWorld world(store, data.path(), Settings());
        ASSERT_TRUE(world.Fetch());
        EXPECT_GE(world.LogIndex(c.logged), 0) << testing::PrintToString(world.log);
        EXPECT_GE(world.LogIndex("Fetch failed for unknown reason"), 0);
    }
    EXPECT_FALSE(store.HasKey(Consts::PREFS_DIFFICULTY));
    const auto requests = server.Requests();
    EXPECT_EQ(requests.size(), 2u) << "a registration per launch, nothing else";
    for (const json& request : requests) {
        EXPECT_EQ(request["path"], InstallationsPath());
        // The server's record has header names in lower case, hence the spelling here.
        EXPECT_FALSE(request["headers"].contains("x-injected")) << request.dump();
    }
    EXPECT_EQ(testing_support::ReadBytes(data.path() / "firebase_installation.json").find("injected"),
              std::string::npos);
}

// Each value breaks one rule. "cAAA" starts with a permitted letter but has 4 characters instead
// of 22, and "refresh 1" has no line break, only a space. The first field becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirebaseServerChoice,
    testing::Values(ServerChoiceCase{"FidWithDotSegments", "fid", "../../../../evil",
                                     "the answer's fid is not an installation id"},
                    ServerChoiceCase{"FidTooShort", "fid", "cAAA", "the answer's fid is not an installation id"},
                    ServerChoiceCase{"RefreshTokenWithCrLf", "refreshToken", "refresh-1\r\nX-Injected: 1",
                                     "the answer's refresh token is not a credential"},
                    ServerChoiceCase{"RefreshTokenWithSpace", "refreshToken", "refresh 1",
                                     "the answer's refresh token is not a credential"}),
    testing_support::CaseName());

// The same for the kept file, changed by hand or by a fault: the launch registers anew.
TEST_F(FirebaseRemoteConfig, AKeptInstallationOutsideItsFormIsNeverSent) {
    // Written before the launch is built, so that the launch finds it. The expiry is the largest
    // signed 64-bit value, so the token cannot be dropped for its age: only the check of its form
    // can reject it.
    testing_support::WriteBytes(data.path() / "firebase_installation.json",
                                json{{"fid", "../../../../evil"},
                                     {"refresh_token", "r\r\nX-Injected: 1"},
                                     {"auth_token", "a\r\nX-Injected: 1"},
                                     {"auth_expires_ms", 9223372036854775807LL}}
                                    .dump());
    RemoteFetchWorld launch(store, data.path(), Settings());
    ASSERT_TRUE(launch.Fetch());
    EXPECT_GE(launch.LogIndex("Firebase installation: the stored installation is not of its form"), 0);
    EXPECT_GE(launch.LogIndex("Fetch completed successfully!"), 0);
    for (const json& request : server.Requests()) {
        // Just the registration and the fetch are allowed. A token refresh would use a longer path
        // holding the kept id, and so would fail here.
        EXPECT_TRUE(request["path"] == InstallationsPath() || request["path"] == FetchPath()) << request["path"];
        EXPECT_FALSE(request["headers"].contains("x-injected"));
    }
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 2);
}

TEST_F(FirebaseRemoteConfig, TheFetchCarriesThePlayersLanguageTheTimeZoneAndTheAppVersion) {
    // LC_ALL, LC_MESSAGES and LANGUAGE outrank LANG, so they are cleared, or the machine's own
    // language could win. The expected "pt-BR" is LANG without its encoding and with a hyphen for
    // the underscore.
    testing_support::ScopedEnvironment locale{{"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANGUAGE", nullptr},
                                              {"LANG", "pt_BR.UTF-8"},
                                              {"TZ", "America/Sao_Paulo"}};
    RemoteFetchWorld launch(store, data.path(), Settings());
    ASSERT_TRUE(launch.Fetch());
    const auto fetches = server.Requests(FetchPath());
    ASSERT_EQ(fetches.size(), 1u);
    json fetch = json::parse(fetches[0]["body"].get<std::string>());  // not const: a missing key reads as null
    EXPECT_EQ(fetch["language_code"], "pt-BR");
    EXPECT_EQ(fetch["time_zone"], "America/Sao_Paulo");
    // Fatal, because reading a text from a missing key's null would throw on the next line. The
    // version itself is not pinned, so a new release does not break the test.
    ASSERT_TRUE(fetch.contains("app_version"));
    EXPECT_FALSE(fetch["app_version"].get<std::string>().empty());
}

// In the URL-safe base64 alphabet c, d, e and f stand at 28 to 31, which is 011100 to 011111 in
// six bits. A first character among them therefore means that the id's leading four bits are 0111.
TEST(FirebaseInstallationId, IsTwentyTwoUrlSafeCharactersStartingWithBits0111) {
    const std::string a = Quarn::FirebaseInstallation::NewFid();
    const std::string b = Quarn::FirebaseInstallation::NewFid();
    EXPECT_NE(a, b);
    for (const std::string& fid : {a, b}) {
        ASSERT_EQ(fid.size(), 22u);
        EXPECT_NE(std::string("cdef").find(fid[0]), std::string::npos) << fid;
        EXPECT_EQ(fid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
    }
}

}  // namespace
