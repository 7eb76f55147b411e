// FirebaseRemoteConfigSource fetches the remote values the way Firebase's web client does:
// the installation's credentials first (FirebaseInstallation), then a POST to the project's
// "firebase" namespace fetch endpoint with the app id and the API key from the settings, the
// app version, and the player's language and time zone as the system gives them. The
// answer's `entries` become the remote values; its state NO_CHANGE (or a 304 on the ETag)
// keeps the last values; NO_TEMPLATE and EMPTY_CONFIG mean no values at all.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/services/FirebaseInstallation.h"
#include "game/services/GameSettings.h"
#include "game/services/RemoteConfigSource.h"

namespace engine {
class BackgroundWorker;
class HttpClient;
}  // namespace engine

namespace Quarn {

class FirebaseRemoteConfigSource : public RemoteConfigSource {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `installationFile` keeps the installation across launches (empty: kept in memory only).
    FirebaseRemoteConfigSource(engine::HttpClient& http, RemoteConfigSettings settings,
                               std::filesystem::path installationFile, engine::BackgroundWorker* worker,
                               Clock clock = nullptr);
    void Fetch(const std::string& etag, std::function<void(RemoteFetchAnswer)> done) override;

    const FirebaseInstallation& installation() const { return installation_; }

private:
    void FetchWith(const FirebaseInstallation::Credentials& credentials, const std::string& etag,
                   std::function<void(RemoteFetchAnswer)> done);
    RemoteFetchAnswer Read(const engine::HttpResponse& response, const std::string& url);

    engine::HttpClient& http_;
    RemoteConfigSettings settings_;
    Clock clock_;
    FirebaseInstallation installation_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Quarn
