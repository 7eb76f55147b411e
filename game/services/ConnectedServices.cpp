/*
 * Builds the services of a run from its settings and fans each reported event out to them. A
 * record goes first to the local event log, then, for analytics events and user properties, to the
 * uploader if there is one, and last to the base services. The network client, uploader and
 * leaderboard may be null, so they are tested before use, while the base and the remote
 * configuration service exist in every instance. Pump drives the network and its users from frame
 * to frame; the destructor runs a short loop of its own to send what still waits.
 */
#include "game/services/ConnectedServices.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/foundation/Logger.h"
#include "game/services/AdsConsent.h"
#include "game/services/FirebaseRemoteConfigSource.h"
#include "game/services/JsonRemoteConfigSource.h"

namespace Quarn {

// The base falls back to LocalServices here, so the forwarding methods use base_ without a null
// test. The event log takes a reference to worker_, which is declared, and so built, before it.
ConnectedServices::ConnectedServices(Setup setup)
    : base_(setup.base ? std::move(setup.base) : std::make_unique<LocalServices>()),
      http_(std::move(setup.http)),
      eventLog_(worker_, setup.dataDir / "events.jsonl"),
      quitLimit_(setup.quitLimit) {
    // Must come before the uploader is built below, as that receives setup.upload with its consent
    // function.
    if (!setup.upload.consent) setup.upload.consent = StoredAdsConsent;
    if (NeedsNetwork(setup.settings) && !http_)
        Logger::e("Services: no network client; remote configuration and upload are off");
    // Built even without a network: MakeSource then gives a source that has nothing to fetch, and
    // RemoteConfig() can dereference the pointer in every case.
    remoteConfig_ = std::make_unique<RemoteConfigService>(MakeSource(setup.settings, setup.dataDir),
                                                          setup.dataDir / "remote_config.json", &worker_);
    if (setup.settings.analyticsUpload.enabled() && http_) {
        uploader_ =
            std::make_unique<MeasurementUploader>(*http_, &worker_, setup.settings.analyticsUpload, setup.installId,
                                                  setup.dataDir / "upload_queue.jsonl", setup.upload);
        Logger::d("Analytics upload to " + engine::Url::Redacted(setup.settings.analyticsUpload.endpoint));
    }
    if (setup.settings.leaderboard.enabled() && http_) {
        leaderboard_ = std::make_unique<Vantor::Leaderboard::LeaderboardClient>(*http_, setup.settings.leaderboard.url,
                                                                                std::move(setup.leaderboardClock));
        Logger::d("Leaderboard from " + engine::Url::Redacted(setup.settings.leaderboard.url));
    }
}

// Members are destroyed only after this body, so the uploader, the network and the worker still
// exist while the last events go out.
ConnectedServices::~ConnectedServices() { SendBeforeQuit(); }

// Returns at once when nothing waits, so an ordinary quit costs no delay. Otherwise it starts the
// upload and pumps by hand, since no more frames will do it, until nothing is being sent, the
// client cannot wait or the time is up.
void ConnectedServices::SendBeforeQuit() {
    if (!uploader_ || !http_ || uploader_->waiting() == 0) return;
    uploader_->SendWaiting();
    // The deadline is fixed once and each round waits only for the rest: with a limit of 2000 ms
    // and a first wait of 1500 ms, the next gets at most 500 ms. The steady clock keeps a change
    // of the system time from stretching it.
    const auto end = std::chrono::steady_clock::now() + quitLimit_;
    while (uploader_->sending() && http_->CanWait()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than a whole millisecond left counts as zero and ends
        // the loop.
        if (left.count() <= 0) break;
        http_->WaitForAnswers(left);
        http_->Pump();
        uploader_->Pump();
    }
    if (uploader_->waiting() > 0)
        Logger::d("Analytics upload: " + std::to_string(uploader_->waiting()) +
                  " events wait in the queue for the next launch");
}

void ConnectedServices::ApplicationFocus(bool hasFocus) {
    if (uploader_) uploader_->SetFocus(hasFocus);
    base_->ApplicationFocus(hasFocus);
}

bool ConnectedServices::NeedsNetwork(const GameSettings& settings) {
    return settings.remoteConfig.source != RemoteConfigSettings::Source::None || settings.analyticsUpload.enabled() ||
           settings.leaderboard.enabled();
}

// Called from the constructor once http_ and worker_ are set, as the sources borrow them. Without
// a client the result is the same as for a source of None, whatever the settings name.
std::unique_ptr<RemoteConfigSource> ConnectedServices::MakeSource(const GameSettings& settings,
                                                                  const std::filesystem::path& dataDir) {
    const RemoteConfigSettings& remote = settings.remoteConfig;
    if (!http_ || remote.source == RemoteConfigSettings::Source::None) return std::make_unique<NoRemoteConfigSource>();
    if (remote.source == RemoteConfigSettings::Source::Json) {
        Logger::d("Remote configuration from " + engine::Url::Redacted(remote.url));
        return std::make_unique<JsonRemoteConfigSource>(*http_, remote.url);
    }
    Logger::d("Remote configuration from Firebase project " + remote.projectId);
    return std::make_unique<FirebaseRemoteConfigSource>(*http_, remote, dataDir / "firebase_installation.json",
                                                        &worker_);
}

void ConnectedServices::CheckDependencies(std::function<void(DependencyStatus)> done) {
    base_->CheckDependencies(std::move(done));
}

void ConnectedServices::SendAnalyticsEvent(std::string_view name, const AnalyticsParameters* parameters) {
    // A null parameter list is logged as an empty one; the uploader and the base get the pointer
    // as it came.
    eventLog_.Record(EventLog::kAnalytics, name, parameters ? *parameters : AnalyticsParameters{});
    if (uploader_) uploader_->Add(name, parameters);
    base_->SendAnalyticsEvent(name, parameters);
}

void ConnectedServices::SetAnalyticsUserProperty(std::string_view key, std::string_view value) {
    // A user property has no parameter list, so its record carries the key as the name and the
    // text as a single parameter, "value".
    eventLog_.Record(EventLog::kUserProperty, key, AnalyticsParameters{{"value", std::string(value)}});
    if (uploader_) uploader_->SetUserProperty(key, value);
    base_->SetAnalyticsUserProperty(key, value);
}

// Attribution records go to the log and the base only; the uploader takes analytics events and
// user properties.
void ConnectedServices::SendAttributionEvent(std::string_view name, const AttributionValues& values) {
    eventLog_.Record(EventLog::kAttribution, name, values);
    base_->SendAttributionEvent(name, values);
}

void ConnectedServices::SendAttributionRevenue(std::string_view network, int networkType, double value,
                                               std::string_view currencyCode, const AttributionValues& values) {
    // The log's parameters hold either text or a double, hence the conversion of the network type.
    // The base still gets the original arguments.
    AnalyticsParameters parameters{
        {"network_type", double(networkType)}, {"value", value}, {"currency", std::string(currencyCode)}};
    for (const auto& [key, text] : values) parameters.push_back({key, text});
    eventLog_.Record(EventLog::kAdRevenue, network, std::move(parameters));
    base_->SendAttributionRevenue(network, networkType, value, currencyCode, values);
}

void ConnectedServices::SetAttributionHost(std::string_view hostPrefix, std::string_view hostName) {
    base_->SetAttributionHost(hostPrefix, hostName);
}

void ConnectedServices::WaitForAnswers() {
    // Past the client's own 10 s limit every request has an answer, if only a timeout.
    if (http_ && http_->pending() > 0) http_->WaitForAnswers(std::chrono::seconds(11));
}

// The network goes first, so that the uploader and the leaderboard can act on its answers in the
// same frame. The worker's errors are collected here and logged on the calling thread.
void ConnectedServices::Pump() {
    if (http_) http_->Pump();
    if (uploader_) uploader_->Pump();
    if (leaderboard_) leaderboard_->Pump();
    for (const std::string& error : worker_.TakeErrors()) Logger::e(error);
    base_->Pump();
}

}  // namespace Quarn
