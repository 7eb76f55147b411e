// The settings file: the shipped one reads cleanly, and every kind of fault in one is refused
// with a message that names the file and the setting (and never repeats a secret).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "game/services/GameSettings.h"

namespace {

using nlohmann::json;
using Quarn::ParseSettings;

// This reads the real shipped file, so changing an address there means changing it here as well.
TEST(GameSettings, TheShippedFileHasTheStoreAddressesAndSendsNothing) {
    Quarn::SettingsResult shipped = Quarn::LoadSettingsFile(Quarn::ShippedSettingsFile());
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    const Quarn::GameSettings& s = shipped.settings;
    // Source None together with a disabled upload is what keeps an unconfigured build from sending
    // anything.
    EXPECT_EQ(s.remoteConfig.source, Quarn::RemoteConfigSettings::Source::None);
    EXPECT_FALSE(s.analyticsUpload.enabled());
    EXPECT_EQ(s.packageId, "com.quarn.blocks");
    EXPECT_EQ(s.privacyPolicyUrl, "https://quarnblocks.example/privacy");
    EXPECT_EQ(s.attributionHostName, "appsflyersdk.com");
    EXPECT_FALSE(s.leaderboard.enabled()) << "no online leaderboard unless a build names its service";
    // The ads section is kept as JSON text, so it is parsed again here; malformed text would throw
    // and fail the test. Only the presence of the networks is checked, not their ids.
    const json ads = json::parse(s.ads);
    for (const char* network : {"admob", "ironsource", "amazon", "demo"}) EXPECT_TRUE(ads.contains(network)) << network;
}

// The json source has an empty address here and the document is still accepted, because the
// address is required only of the source that is chosen.
TEST(GameSettings, ChosenSourcesAndTheUploadAreReadWhole) {
    const char* text = R"({
        "remote_config": {"source": "firebase", "json": {"url": ""},
                          "firebase": {"project_id": "p-1", "app_id": "1:2:web:3", "api_key": "k_1",
                                       "installations_endpoint": "https://fis.example/v1",
                                       "fetch_endpoint": "http://127.0.0.1:8080/v1"}},
        "analytics_upload": {"endpoint": "https://mp.example/mp/collect", "measurement_id": "G-1", "api_secret": "s"}})";
    Quarn::SettingsResult r = ParseSettings(text, "s.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.settings.remoteConfig.source, Quarn::RemoteConfigSettings::Source::Firebase);
    // Plain http passes because the host is this machine; the table of faults below has the same
    // scheme refused for example.com.
    EXPECT_EQ(r.settings.remoteConfig.fetchEndpoint, "http://127.0.0.1:8080/v1");
    EXPECT_TRUE(r.settings.analyticsUpload.enabled());
    // Sections may be left out: a document with nothing but a leaderboard is read, and the rest
    // keeps its defaults.
    EXPECT_EQ(ParseSettings(R"({"leaderboard": {"url": "http://127.0.0.1:8787"}})", "f").settings.leaderboard.url,
              "http://127.0.0.1:8787");
    // A file address is allowed for the remote configuration, though the leaderboard refuses one.
    EXPECT_EQ(ParseSettings(R"({"remote_config": {"source": "json", "json": {"url": "file:///srv/remote.json"}}})", "f")
                  .settings.remoteConfig.url,
              "file:///srv/remote.json");
}

TEST(GameSettings, FaultsAreRefusedNamingTheFileAndTheSetting) {
    struct Case {
        const char* name;
        // A std::string and not a literal, because the oversized document is put together at run
        // time.
        std::string text;
        // A part of the message, looked for at any position; that the message starts with the
        // file's name is checked separately.
        const char* error;
    };
    // Order matters in the last two cases. The deep document opens seven objects, one over the
    // limit of 6, and the large one holds 70000 letters against 65536 bytes. Both also use names
    // under "ads" that are not networks, yet the limit is what gets reported, so the limits are
    // tested before the names.
    const Case cases[] = {
        {"not JSON", "{\"store\": ", "settings.json: not a settings document"},
        {"not an object", "[]", "the document must be an object"},
        {"an unknown section", R"({"stor": {}})", "stor is not a known setting"},
        {"an unknown key", R"({"store": {"package": "a.b"}})", "store.package is not a known setting"},
        {"a number for a text", R"({"store": {"package_id": 5}})", "store.package_id must be a text"},
        {"an unknown source", R"({"remote_config": {"source": "ftp"}})",
         "remote_config.source must be none, json or firebase"},
        {"a plain http address elsewhere",
         R"({"remote_config": {"source": "json", "json": {"url": "http://example.com/c"}}})",
         "remote_config.json.url must be an https://"},
        {"a source without its address", R"({"remote_config": {"source": "json"}})", "remote_config.json.url must be"},
        {"a project id with a path in it",
         R"({"remote_config": {"source": "firebase", "firebase": {"project_id": "p/../x", "app_id": "a", "api_key": "k",
             "installations_endpoint": "https://a.example", "fetch_endpoint": "https://b.example"}}})",
         "remote_config.firebase.project_id is missing or holds characters it may not"},
        {"an upload without its secret",
         R"({"analytics_upload": {"endpoint": "https://a.example", "measurement_id": "G-1"}})",
         "analytics_upload.api_secret is missing"},
        {"a privacy page over http", R"({"store": {"privacy_policy_url": "http://a.example/p"}})",
         "store.privacy_policy_url must be an https:// address"},
        {"a malformed package id", R"({"store": {"package_id": "com..quarn"}})",
         "store.package_id must be a package name"},
        {"a leaderboard over plain http elsewhere", R"({"leaderboard": {"url": "http://scores.example"}})",
         "leaderboard.url must be an https:// address"},
        {"a leaderboard in a file", R"({"leaderboard": {"url": "file:///srv/scores"}})",
         "leaderboard.url must be an https:// address"},
        {"a leaderboard address with a query", R"({"leaderboard": {"url": "https://scores.example/?key=1"}})",
         "leaderboard.url must not hold a query"},
        {"an unknown leaderboard key", R"({"leaderboard": {"address": "https://scores.example"}})",
         "leaderboard.address is not a known setting"},
        {"ads that are not an object", R"({"ads": []})", "ads must be an object"},
        {"an unknown ad network", R"({"ads": {"admobb": {"app_id": "x"}}})", "ads.admobb is not a known setting"},
        {"an unknown ad unit", R"({"ads": {"ironsource": {"app_key": "k", "rewarded_video": "r"}}})",
         "ads.ironsource.rewarded_video is not a known setting"},
        {"an unknown demo format key", R"({"ads": {"demo": {"banner": {"fill": 0.5}}}})",
         "ads.demo.banner.fill is not a known setting"},
        {"an unknown demo format", R"({"ads": {"demo": {"video": {}}}})", "ads.demo.video is not a known setting"},
        {"too deep", R"({"ads": {"a": {"b": {"c": {"d": {"e": {"f": 1}}}}}}})", "nests deeper than 6 levels"},
        {"too large", "{\"ads\": {\"x\": \"" + std::string(70000, 'x') + "\"}}", "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quarn::SettingsResult r = ParseSettings(c.text, "settings.json");
        // A fatal check leaves the whole test, so the first document wrongly accepted hides the
        // results of the cases after it.
        ASSERT_FALSE(r.ok());
        // The second argument of ParseSettings is only a label for messages, and rfind at position
        // 0 demands that the message starts with it.
        EXPECT_EQ(r.error.rfind("settings.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// An empty text means that the address is accepted; anything else is the reason for refusing it.
TEST(GameSettings, ALeaderboardAddressForATestRunMustBeOfThisMachine) {
    EXPECT_EQ(Quarn::LocalLeaderboardUrlError("http://127.0.0.1:8787"), "");
    EXPECT_EQ(Quarn::LocalLeaderboardUrlError("http://localhost:8787/"), "");
    // Being https is not enough here, since the host must be this machine, and the right host does
    // not excuse a query. The empty address is refused as well, so it cannot be used to mean "no
    // leaderboard", and 600 letters stand for overlong input.
    for (const std::string& url :
         std::vector<std::string>{"https://scores.example", "http://scores.example", "http://127.0.0.1:8787/?a=1",
                                  "file:///tmp/x", "javascript:alert(1)", "", std::string(600, 'h')})
        EXPECT_NE(Quarn::LocalLeaderboardUrlError(url), "") << url;
}

TEST(GameSettings, AnUnknownKeyIsQuotedCutShort) {
    const std::string key(5000, 'k');
    // The key is tried at the top level and inside an ad network, because both kinds of message
    // must cut it.
    for (const std::string& text : {R"({")" + key + R"(": 1})", R"({"ads": {"h5": {")" + key + R"(": 1}}})"}) {
        Quarn::SettingsResult r = ParseSettings(text, "s.json");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(std::string(40, 'k') + "... is not a known setting"), std::string::npos) << r.error;
        // The "s.json: " prefix, 40 letters and the 26-character ending come to 74, which leaves
        // room for the path in front of a nested key but not for the key's 5000 letters.
        EXPECT_LT(r.error.size(), 100u) << r.error;
    }
}

TEST(GameSettings, AParseErrorDoesNotRepeatTheSecretItStoppedAt) {
    // The value lacks its quotes, so the parser stops inside it. The JSON library's own error text
    // quotes what it last read, so passing that text on unchanged would put the secret into the
    // message.
    Quarn::SettingsResult r = ParseSettings(R"({"analytics_upload": {"api_secret": s3cr3t_value}})", "s.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.find("s3cr3t"), std::string::npos) << r.error;
}

TEST(GameSettings, AMissingFileIsAnErrorNamingIt) {
    testing_support::ScratchDir dir;
    // The scratch directory is empty, so the file cannot exist. The fault must come back as a
    // result and not as an exception.
    Quarn::SettingsResult r = Quarn::LoadSettingsFile(dir.path() / "nope.json");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("nope.json"), std::string::npos) << r.error;
}

}  // namespace
