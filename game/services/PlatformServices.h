// PlatformServices is the game's one seam to the services outside it that a phone build talks
// to: the platform services check, the analytics backend (its dependency check and its event
// sink), the attribution service, the remote configuration service and the ad SDK's set-up.
//
// LocalServices answer every request at once on the calling (main) thread and send nothing
// anywhere; the app runs on ConnectedServices, which add the remote configuration source, the
// event log and the upload the settings ask for. Tests install their own to hold an answer
// back for ever or to record what was sent. Installed process-wide, like the crash reporter:
// the services outlive scenes, so a callback that may arrive after its scene is gone must
// check that its receiver still exists (see CallbackGuard).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/services/RemoteConfigService.h"

namespace Vantor::Leaderboard {
class LeaderboardClient;
}

namespace Quarn {

// Outcome of the analytics backend's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// One analytics parameter: a name with a text or real-number value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
    bool operator==(const AnalyticsParameter&) const = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;
using AttributionValues = std::map<std::string, std::string>;

class IPlatformServices {
public:
    virtual ~IPlatformServices() = default;

    // The platform services' availability code; 0 means available. May throw.
    virtual int PlayServicesResultCode() = 0;
    // Asks the analytics backend to check its dependencies. `done` runs on the main thread,
    // now, later or never.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    // The remote configuration service: fetch, last-fetch information, activation, values.
    virtual RemoteConfigService& RemoteConfig() = 0;
    // Sets up the ad SDK (consent and networks); `done` runs once it is ready, or never.
    virtual void InitializeAds(std::function<void()> done) = 0;

    // Sends an event to the analytics backend. `parameters` is null for an event sent by name.
    virtual void SendAnalyticsEvent(std::string_view name, const AnalyticsParameters* parameters) = 0;
    virtual void SetAnalyticsUserProperty(std::string_view key, std::string_view value) = 0;
    // Sends an event to the attribution service.
    virtual void SendAttributionEvent(std::string_view name, const AttributionValues& values) = 0;
    virtual void SendAttributionRevenue(std::string_view network, int networkType, double value,
                                        std::string_view currencyCode, const AttributionValues& values) = 0;
    // Tells the attribution service which host to use.
    virtual void SetAttributionHost(std::string_view hostPrefix, std::string_view hostName) = 0;
    // Opens a web page or store page outside the game (the system browser).
    virtual void OpenUrl(std::string_view url) = 0;
    // Delivers the answers that came in since the last call; the app calls it once a frame,
    // before the scene's step.
    virtual void Pump() {}
    // Headless runs (the fixed clock) call it before Pump: it waits, bounded, until every
    // request out has its answer, so the network never takes more than a frame of game time.
    virtual void WaitForAnswers() {}
    // The app gained or lost focus (the scene tells it, after its behaviours). An app in the
    // background may be ended at any time: on losing focus, what waits to go is sent now.
    virtual void ApplicationFocus(bool /*hasFocus*/) {}
    // The score service's client when the settings name one; null otherwise.
    virtual Vantor::Leaderboard::LeaderboardClient* Leaderboard() { return nullptr; }
};

// Services that answer at once and keep nothing: what a machine without any outside service has.
class LocalServices : public IPlatformServices {
public:
    int PlayServicesResultCode() override { return 0; }
    void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
    // No source: every fetch fails at once and the stored values stay.
    RemoteConfigService& RemoteConfig() override { return remoteConfig_; }
    void InitializeAds(std::function<void()> done) override { done(); }
    void SendAnalyticsEvent(std::string_view, const AnalyticsParameters*) override {}
    void SetAnalyticsUserProperty(std::string_view, std::string_view) override {}
    void SendAttributionEvent(std::string_view, const AttributionValues&) override {}
    void SendAttributionRevenue(std::string_view, int, double, std::string_view, const AttributionValues&) override {}
    void SetAttributionHost(std::string_view, std::string_view) override {}
    // Logs the address; the windowed app installs services that open it.
    void OpenUrl(std::string_view url) override;

private:
    RemoteConfigService remoteConfig_{std::make_unique<NoRemoteConfigSource>()};
};

// The services in force: the installed ones, else a process-wide LocalServices.
IPlatformServices& Services();
// Installs `services` (null: back to the local ones) and returns the ones it replaces.
std::unique_ptr<IPlatformServices> InstallServices(std::unique_ptr<IPlatformServices> services);

// A liveness token for callbacks handed to the services: the owner keeps the guard, the
// callback keeps a weak reference and does nothing once the owner is gone.
class CallbackGuard {
public:
    template <class F>
    auto Wrap(F f) {
        return [alive = std::weak_ptr<char>(token_), f = std::move(f)](auto&&... args) mutable {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }
    // Callbacks handed out so far do nothing from now on.
    void Revoke() { token_ = std::make_shared<char>(); }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

}  // namespace Quarn
