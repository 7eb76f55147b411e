// ConnectedServices are the outside services of a real run, built from the settings: the
// remote configuration service on the source the settings choose (none, a JSON document, or
// Firebase), the event log every analytics and attribution record goes to, the upload of the
// analytics events to a Measurement Protocol stream and the leaderboard's score service when the
// settings name them. Nothing
// leaves the machine unless the settings say so. What the settings do not cover (the platform
// check, the analytics dependency check, the ad set-up, opening pages) is passed to the base
// services of the platform.
//
// The app owns them for the run and installs them; Pump, once a frame, delivers the network's
// answers and logs what the background worker reported. When the app loses focus the upload
// sends what waits; when they end (the app quits) they wait for it a short while
// (Setup::quitLimit), and what could not go stays in the queue file for the next launch. Their
// files live in the data directory: events.jsonl, upload_queue.jsonl, remote_config.json,
// firebase_installation.json.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/BackgroundWorker.h"
#include "engine/net/HttpClient.h"
#include "game/services/EventLog.h"
#include "game/services/GameSettings.h"
#include "game/services/MeasurementUploader.h"
#include "game/services/PlatformServices.h"
#include "game/services/leaderboard/LeaderboardClient.h"

namespace Quarn {

class ConnectedServices : public IPlatformServices {
public:
    struct Setup {
        GameSettings settings;
        std::filesystem::path dataDir;
        std::string installId;                     // the upload's client id
        std::unique_ptr<IPlatformServices> base;   // null: LocalServices
        std::unique_ptr<engine::HttpClient> http;  // needed only when a source or the upload is set
        MeasurementUploader::Options upload;       // its consent: the stored answer, when not set
        Vantor::Leaderboard::LeaderboardClient::Clock leaderboardClock;  // null: the steady clock
        // How long the end of a run waits for the upload of what was waiting.
        std::chrono::milliseconds quitLimit{2000};
    };

    explicit ConnectedServices(Setup setup);
    ~ConnectedServices() override;

    // Whether the settings ask for the network at all (a remote source or the upload).
    static bool NeedsNetwork(const GameSettings& settings);

    int PlayServicesResultCode() override { return base_->PlayServicesResultCode(); }
    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    RemoteConfigService& RemoteConfig() override { return *remoteConfig_; }
    void InitializeAds(std::function<void()> done) override { base_->InitializeAds(std::move(done)); }
    void SendAnalyticsEvent(std::string_view name, const AnalyticsParameters* parameters) override;
    void SetAnalyticsUserProperty(std::string_view key, std::string_view value) override;
    void SendAttributionEvent(std::string_view name, const AttributionValues& values) override;
    void SendAttributionRevenue(std::string_view network, int networkType, double value, std::string_view currencyCode,
                                const AttributionValues& values) override;
    void SetAttributionHost(std::string_view hostPrefix, std::string_view hostName) override;
    void OpenUrl(std::string_view url) override { base_->OpenUrl(url); }
    void Pump() override;
    void WaitForAnswers() override;
    void ApplicationFocus(bool hasFocus) override;
    Vantor::Leaderboard::LeaderboardClient* Leaderboard() override { return leaderboard_.get(); }

    EventLog& eventLog() { return eventLog_; }
    engine::BackgroundWorker& worker() { return worker_; }
    MeasurementUploader* uploader() { return uploader_.get(); }
    engine::HttpClient* http() { return http_.get(); }

private:
    std::unique_ptr<RemoteConfigSource> MakeSource(const GameSettings& settings, const std::filesystem::path& dataDir);
    // Sends what the upload holds and waits for it, at most quitLimit_.
    void SendBeforeQuit();

    // Declared in the order they may be torn down backwards: the users of the network and
    // the worker first, then the network (its answers dropped), then the worker (its jobs run).
    std::unique_ptr<IPlatformServices> base_;
    engine::BackgroundWorker worker_;
    std::unique_ptr<engine::HttpClient> http_;
    EventLog eventLog_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<MeasurementUploader> uploader_;
    std::unique_ptr<Vantor::Leaderboard::LeaderboardClient> leaderboard_;
    std::chrono::milliseconds quitLimit_;
};

}  // namespace Quarn
