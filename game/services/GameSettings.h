// GameSettings are the build's settings of the outside services, read from
// resources/settings.json (or the file --settings names): where remote configuration comes
// from, which analytics stream receives the event upload, the attribution host, the store
// package identifier, the privacy-policy address, the leaderboard's score service and the ad
// networks' identifiers. No address,
// identifier or key of an outside service lives in the code.
//
// The file is checked whole before anything uses it: bounded in size and nesting, every key
// known, every address one the game may reach, every identifier of the characters it may hold.
// The app installs the settings it loaded for the run; until then (tests of single parts)
// the settings in force are empty: no source, no upload, no addresses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Quarn {

struct RemoteConfigSettings {
    enum class Source { None, Json, Firebase };
    Source source = Source::None;
    // json: the address of a JSON object of remote values (https://, file:///, local http://).
    std::string url;
    // firebase: the project and app, and the two endpoints' bases.
    std::string projectId;
    std::string appId;
    std::string apiKey;  // secret: never logged
    std::string installationsEndpoint;
    std::string fetchEndpoint;
};

// A GA4 Measurement Protocol stream; the upload is on when a measurement id is set.
struct AnalyticsUploadSettings {
    std::string endpoint;
    std::string measurementId;
    std::string apiSecret;  // secret: never logged
    bool enabled() const { return !measurementId.empty(); }
};

// The score service of the online leaderboard; none when the address is empty.
struct LeaderboardSettings {
    std::string url;  // the service's base: the client appends /v1/...
    bool enabled() const { return !url.empty(); }
};

struct GameSettings {
    std::string file;  // where they were read from
    RemoteConfigSettings remoteConfig;
    AnalyticsUploadSettings analyticsUpload;
    std::string attributionHostPrefix;
    std::string attributionHostName;
    std::string packageId;
    std::string privacyPolicyUrl;
    LeaderboardSettings leaderboard;
    // The ad networks' identifiers and the local demo network, as compact JSON, for the ad layer.
    std::string ads = "{}";
};

struct SettingsResult {
    GameSettings settings;
    std::string error;  // names the file; empty on success
    bool ok() const { return error.empty(); }
};

inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Why a leaderboard address given for a test run (a page's parameter) is not taken; empty when
// it is. Only plain http to this machine: a link must not send the player's scores elsewhere.
std::string LocalLeaderboardUrlError(std::string_view url);

SettingsResult ParseSettings(std::string_view text, const std::string& fileName);
SettingsResult LoadSettingsFile(const std::filesystem::path& path);
// The shipped settings: settings.json in the resources folder.
std::filesystem::path ShippedSettingsFile();

// The settings in force for the run.
const GameSettings& CurrentSettings();
// Installs `settings` and returns the ones it replaces.
GameSettings InstallSettings(GameSettings settings);

}  // namespace Quarn
