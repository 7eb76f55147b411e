/*
 * Turns the text of a settings document into a GameSettings value, or into one error line that
 * names the file and the faulty member. LoadSettingsFile reads the file and hands its text to
 * ParseSettings, which checks the size, parses the JSON and passes one Section per top-level
 * member to a reader function. All sections of a parse write to the same error string, so the
 * first fault turns the remaining reads into no-ops. The settings in force live in one static
 * object that InstallSettings swaps and CurrentSettings exposes.
 */
#include "game/services/GameSettings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <initializer_list>
#include <utility>

#include "engine/core/MessageText.h"
#include "engine/io/SmallFile.h"
#include "engine/net/Url.h"
#include "engine/resources/TextResources.h"
#include "game/foundation/JsonDocument.h"

namespace Quarn {

namespace {

using nlohmann::json;

// The deepest known setting, such as ads.demo.banner.fill_rate, lies inside four nested objects
// counting the root, so this limit has to stay above that.
constexpr int kMaxDepth = 6;
constexpr size_t kMaxText = 512;

// Built on first use with default values, which is why CurrentSettings can be called before
// anything was installed.
GameSettings& Installed() {
    static GameSettings settings;
    return settings;
}

// Identifiers go into addresses and headers: letters, digits and the few marks each kind uses.
bool IsToken(std::string_view text, std::string_view marks) {
    // An empty text is no token, so RequireToken also serves as the check that a needed value is
    // present; optional values must be tested for emptiness before the call.
    if (text.empty() || text.size() > 128) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && marks.find(char(c)) == std::string_view::npos) return false;
    return true;
}

// Needs at least two parts with no empty one: "com.example.game" passes, while "game", ".game" and
// "com..game" do not. IsToken comes first because front() and back() need a text that is not
// empty.
bool IsPackageId(std::string_view text) {
    if (!IsToken(text, "._") || text.front() == '.' || text.back() == '.') return false;
    return text.find('.') != std::string_view::npos && text.find("..") == std::string_view::npos;
}

// One object of the document, read member by member. The first fault is kept, named by the
// member's path, and every read after it does nothing.
class Section {
public:
    // A null object stands for an absent member and is no fault; the reads then leave their
    // targets as they were. The section keeps a plain pointer into the parsed document, so the
    // document must outlive it.
    Section(const json* object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {
        if (object_ && !object_->is_object()) Fail("", "must be an object");
    }

    bool ok() const { return error_.empty(); }

    // Leaves `out` alone when the member is absent, so whatever the caller put there beforehand
    // acts as the default. A JSON null is present but not a string, and therefore fails.
    void Text(const char* key, std::string& out) {
        const json* member = Member(key);
        if (!member) return;
        if (!member->is_string()) return Fail(key, "must be a text");
        const auto& text = member->get_ref<const std::string&>();
        if (text.size() > kMaxText) return Fail(key, "is longer than " + std::to_string(kMaxText) + " characters");
        out = text;
    }

    // Any value that is present but not an object is reported by the new section's constructor,
    // under the child's full path.
    Section Child(const char* key) {
        const json* member = Member(key);
        return Section(member, Name(key), error_);
    }

    // The member when it is an object; a section with nothing in it otherwise (whoever reads the
    // member says what else is wrong with it).
    Section ObjectChild(const char* key) {
        const json* member = Member(key);
        return Section(member && member->is_object() ? member : nullptr, Name(key), error_);
    }

    // Null after any fault in the whole document, not just in this section, because the error
    // string is shared.
    const json* object() const { return ok() ? object_ : nullptr; }

    void OnlyKeys(std::initializer_list<const char*> keys) {
        if (!ok() || !object_) return;
        for (const auto& item : object_->items()) {
            bool known = false;
            for (const char* key : keys) known = known || item.key() == key;
            if (!known) return Fail(engine::ShortForMessage(item.key()), "is not a known setting");
        }
    }

    // Keeps the first fault by writing only while the error is still empty. That is why the
    // Require checks may run after a failed read: their own complaint is then ignored.
    void Fail(std::string_view key, const std::string& what) {
        if (ok()) error_ = Name(key) + " " + what;
    }

    void RequireAddress(const char* key, const std::string& url) {
        if (!engine::Url::IsReachable(url))
            Fail(key, "must be an https:// or file:/// address, or http:// to this machine (127.0.0.1, localhost)");
    }

    void RequireToken(const char* key, const std::string& text, std::string_view marks) {
        if (!IsToken(text, marks)) Fail(key, "is missing or holds characters it may not");
    }

private:
    // Joins the path with a dot: "source" within "remote_config" becomes "remote_config.source".
    // An empty key names the section itself, and the root, whose path is empty, becomes "the
    // document".
    std::string Name(std::string_view key) const {
        if (key.empty()) return path_.empty() ? "the document" : path_;
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    // The object test matters for a section built on a value of the wrong type, where find would
    // have no members to search.
    const json* Member(const char* key) const {
        if (!ok() || !object_ || !object_->is_object()) return nullptr;
        auto it = object_->find(key);
        return it == object_->end() ? nullptr : &*it;
    }

    const json* object_;
    std::string path_;
    std::string& error_;
};

// `chosen` tells whether this source is the selected one. Keys and value types are checked either
// way, but the address only has to be usable when it will be used.
void ReadJsonSource(Section s, RemoteConfigSettings& out, bool chosen) {
    s.OnlyKeys({"url"});
    s.Text("url", out.url);
    if (chosen) s.RequireAddress("url", out.url);
}

void ReadFirebaseSource(Section s, RemoteConfigSettings& out, bool chosen) {
    s.OnlyKeys({"project_id", "app_id", "api_key", "installations_endpoint", "fetch_endpoint"});
    s.Text("project_id", out.projectId);
    s.Text("app_id", out.appId);
    s.Text("api_key", out.apiKey);
    s.Text("installations_endpoint", out.installationsEndpoint);
    s.Text("fetch_endpoint", out.fetchEndpoint);
    // An unselected source may be left half filled in. For a selected one the checks below run
    // even if the whole section is absent, so the empty project id is then what gets reported.
    if (!chosen) return;
    s.RequireToken("project_id", out.projectId, "-_");
    s.RequireToken("app_id", out.appId, ":-_.");
    s.RequireToken("api_key", out.apiKey, "-_");
    s.RequireAddress("installations_endpoint", out.installationsEndpoint);
    s.RequireAddress("fetch_endpoint", out.fetchEndpoint);
}

void ReadRemoteConfig(Section s, RemoteConfigSettings& out) {
    s.OnlyKeys({"source", "json", "firebase"});
    // Stays "none" when the document has no "source" member, which leaves remote configuration
    // off.
    std::string source = "none";
    s.Text("source", source);
    if (source == "json")
        out.source = RemoteConfigSettings::Source::Json;
    else if (source == "firebase")
        out.source = RemoteConfigSettings::Source::Firebase;
    else if (source != "none")
        s.Fail("source", "must be none, json or firebase");
    // Both sections are read whatever the source is, so a misspelt key in the unused one is still
    // found.
    ReadJsonSource(s.Child("json"), out, out.source == RemoteConfigSettings::Source::Json);
    ReadFirebaseSource(s.Child("firebase"), out, out.source == RemoteConfigSettings::Source::Firebase);
}

void ReadAnalyticsUpload(Section s, AnalyticsUploadSettings& out) {
    s.OnlyKeys({"endpoint", "measurement_id", "api_secret"});
    s.Text("endpoint", out.endpoint);
    s.Text("measurement_id", out.measurementId);
    s.Text("api_secret", out.apiSecret);
    // Without a measurement id the upload is off and the other two values may hold any text within
    // the length limit.
    if (!out.enabled()) return;
    s.RequireToken("measurement_id", out.measurementId, "-_");
    s.RequireToken("api_secret", out.apiSecret, "-_");
    s.RequireAddress("endpoint", out.endpoint);
}

void ReadAttribution(Section s, GameSettings& out) {
    s.OnlyKeys({"host_prefix", "host_name"});
    s.Text("host_prefix", out.attributionHostPrefix);
    s.Text("host_name", out.attributionHostName);
    // Both parts are optional, so emptiness is tested first. The prefix may not hold a dot, while
    // the host name may.
    if (!out.attributionHostPrefix.empty()) s.RequireToken("host_prefix", out.attributionHostPrefix, "-");
    if (!out.attributionHostName.empty()) s.RequireToken("host_name", out.attributionHostName, "-.");
}

// The ad layer reads its own part; every key in it must still be one it reads.
void CheckAdKeys(Section ads) {
    // ObjectChild is used below instead of Child, so a member that is not an object passes here
    // and is left to the ad layer to report.
    ads.OnlyKeys({"priority", "rewarded_video_per_day", "admob", "ironsource", "amazon", "h5", "demo"});
    ads.ObjectChild("priority").OnlyKeys({"banner", "interstitial", "rewarded", "app_open"});
    ads.ObjectChild("admob").OnlyKeys({"app_id", "banner", "interstitial", "rewarded", "app_open"});
    ads.ObjectChild("ironsource").OnlyKeys({"app_key", "banner", "interstitial", "rewarded", "app_open"});
    ads.ObjectChild("amazon").OnlyKeys({"app_id", "banner", "interstitial", "rewarded"});
    ads.ObjectChild("h5").OnlyKeys({"client_id", "script_url", "test_mode"});
    Section demo = ads.ObjectChild("demo");
    demo.OnlyKeys({"banner", "interstitial", "rewarded", "app_open"});
    for (const char* format : {"banner", "interstitial", "rewarded", "app_open"})
        demo.ObjectChild(format).OnlyKeys({"fill_rate", "load_seconds", "fail_first"});
}

void ReadStore(Section s, GameSettings& out) {
    s.OnlyKeys({"package_id", "privacy_policy_url"});
    s.Text("package_id", out.packageId);
    s.Text("privacy_policy_url", out.privacyPolicyUrl);
    // An absent or empty value is accepted in both checks; only a value that was given has to be
    // well formed.
    if (!out.packageId.empty() && !IsPackageId(out.packageId))
        s.Fail("package_id", "must be a package name such as com.example.game");
    if (!out.privacyPolicyUrl.empty() && !engine::Url::IsSecureWeb(out.privacyPolicyUrl))
        s.Fail("privacy_policy_url", "must be an https:// address");
}

void ReadLeaderboard(Section s, LeaderboardSettings& out) {
    s.OnlyKeys({"url"});
    s.Text("url", out.url);
    // An empty address means there is no leaderboard, so it is not checked any further.
    if (!out.enabled()) return;
    // The client appends /v1/... itself: a base without query or fragment, as the HTTP client may reach.
    if (!engine::Url::IsReachable(out.url) || engine::Url::IsFile(out.url))
        return s.Fail("url", "must be an https:// address, or http:// to this machine (127.0.0.1, localhost)");
    if (out.url.find_first_of("?#") != std::string::npos) s.Fail("url", "must not hold a query or a fragment");
}

}  // namespace

std::string LocalLeaderboardUrlError(std::string_view url) {
    if (url.size() > kMaxText) return "longer than " + std::to_string(kMaxText) + " characters";
    if (url.rfind("http://", 0) != 0 || !engine::Url::IsReachable(url))
        return "not an http:// address of this machine (127.0.0.1, localhost)";
    if (url.find_first_of("?#") != std::string_view::npos) return "holds a query or a fragment";
    return "";
}

SettingsResult ParseSettings(std::string_view text, const std::string& fileName) {
    SettingsResult result;
    result.settings.file = fileName;
    // Checked again here because the text may come from a caller other than LoadSettingsFile.
    if (text.size() > kMaxSettingsBytes) {
        result.error = fileName + ": larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return result;
    }
    std::string error;
    const json document = JsonDocument::Parse(text, &error, kMaxSettingsBytes, kMaxDepth);
    if (document.is_discarded()) {
        result.error = fileName + ": not a settings document: " + error;
        return result;
    }
    // The error string and the document are locals that every section refers to, so no section may
    // be kept beyond this function.
    Section root(&document, "", error);
    root.OnlyKeys({"remote_config", "analytics_upload", "attribution", "store", "leaderboard", "ads"});
    GameSettings& s = result.settings;
    ReadRemoteConfig(root.Child("remote_config"), s.remoteConfig);
    ReadAnalyticsUpload(root.Child("analytics_upload"), s.analyticsUpload);
    ReadAttribution(root.Child("attribution"), s);
    ReadStore(root.Child("store"), s);
    ReadLeaderboard(root.Child("leaderboard"), s.leaderboard);
    // The ad layer reads its own part; here it has to be an object of the keys it knows.
    Section ads = root.Child("ads");
    CheckAdKeys(ads);
    // The object is null after any earlier fault or when "ads" is absent, and the default "{}"
    // then stays in place.
    if (const json* object = ads.object()) s.ads = object->dump();
    // On failure the settings may already hold the members read before the fault, so callers have
    // to test ok() before using them.
    if (!error.empty()) result.error = fileName + ": " + error;
    return result;
}

SettingsResult LoadSettingsFile(const std::filesystem::path& path) {
    engine::SmallFile::ReadResult read = engine::SmallFile::Read(path, kMaxSettingsBytes);
    if (!read.text) {
        SettingsResult result;
        // A file that does not exist gets its own wording; other read failures pass on the
        // reader's message.
        result.error = read.missing ? path.string() + ": no such file" : read.error;
        return result;
    }
    return ParseSettings(*read.text, path.string());
}

std::filesystem::path ShippedSettingsFile() {
    return std::filesystem::path(engine::TextResources::DefaultFolder()) / "settings.json";
}

// The reference stays valid across InstallSettings, but the contents behind it change, so text
// that must survive an install has to be copied.
const GameSettings& CurrentSettings() { return Installed(); }

// Returning the previous value lets a caller put it back afterwards by installing it again.
GameSettings InstallSettings(GameSettings settings) { return std::exchange(Installed(), std::move(settings)); }

}  // namespace Quarn
