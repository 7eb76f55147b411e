// FirebaseInstallation is this install's registration with the Firebase installations service,
// which the Remote Config endpoint asks for: an installation id (FID) made here at random, a
// refresh token from the registration and a short-lived auth token. It registers once, keeps
// the three in a file in the data directory, and asks for a new auth token when the one it
// holds is within an hour of expiring (or registers again when the service has forgotten it).
//
// What the service answers is checked before it is kept: the id must be of the FID form and the
// tokens token68 credentials, as they travel in a path and an Authorization header.
//
// Owned by the Firebase remote-configuration source; main thread only. The tokens are secrets:
// they are never logged.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/services/GameSettings.h"

namespace engine {
class BackgroundWorker;
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace Quarn {

class FirebaseInstallation {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    struct Credentials {
        std::string fid;
        std::string authToken;
    };
    // Credentials ready to send, or none with the reason.
    using Ready = std::function<void(std::optional<Credentials>, std::string error)>;

    FirebaseInstallation(engine::HttpClient& http, const RemoteConfigSettings& settings,
                         std::filesystem::path stateFile, engine::BackgroundWorker* worker, Clock clock);

    void GetCredentials(Ready ready);
    // The auth token was refused: the next GetCredentials asks for a new one.
    void ForgetAuthToken();
    const std::string& fid() const { return fid_; }

    // 22 characters of URL-safe base64 whose first four bits are 0111, as the service expects.
    static std::string NewFid();
    // Whether `fid` has that form: the service's own ids are refused otherwise.
    static bool IsFid(std::string_view fid);

private:
    void Register(Ready ready);
    void RefreshToken(Ready ready);
    bool ReadAuthToken(const nlohmann::json& token);
    void Load();
    void Save();
    void Forget();
    std::string Endpoint() const;

    engine::HttpClient& http_;
    RemoteConfigSettings settings_;
    std::filesystem::path stateFile_;
    engine::BackgroundWorker* worker_;
    Clock clock_;
    std::string fid_, refreshToken_, authToken_;
    std::chrono::system_clock::time_point authExpires_{};
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Quarn
