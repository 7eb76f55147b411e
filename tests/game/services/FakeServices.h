// Outside services for tests: each request can be answered at once, held back (to be answered
// by the test, or never), or made to fail; every event sent is recorded. Install with
// ScopedServices, which puts the previous services back.
//
// The remote configuration is the real service over a fake source: by default a fetch fails at
// once, as with no source configured (the stored values stay); set `remoteValues` for one
// that succeeds with those values.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/services/PlatformServices.h"

namespace testing_support {

struct FakeServices : Quarn::IPlatformServices {
    struct Event {
        std::string name;
        bool hasParameters = false;
        Quarn::AnalyticsParameters parameters;
    };

    // --- how requests are answered ---
    bool playServicesThrow = false;
    int playServicesCode = 0;
    bool answerDependencies = true;
    Quarn::DependencyStatus dependencyStatus = Quarn::DependencyStatus::Available;
    bool answerFetch = true;
    std::optional<Quarn::RemoteValues> remoteValues;  // none: the fetch fails
    bool answerAds = true;

    // --- what was asked and sent ---
    std::function<void(Quarn::DependencyStatus)> pendingDependencies;
    std::function<void(bool succeeded)> pendingFetch;
    std::function<void()> pendingAds;
    std::vector<Event> events;
    std::vector<std::string> attribution;
    struct Revenue {
        std::string network;
        int networkType = 0;
        double value = 0;
        std::string currency;
        Quarn::AttributionValues values;
    };
    std::vector<Revenue> revenues;
    std::vector<std::string> openedUrls;

    int PlayServicesResultCode() override {
        if (playServicesThrow) throw std::runtime_error("no services bridge");
        return playServicesCode;
    }
    void CheckDependencies(std::function<void(Quarn::DependencyStatus)> done) override {
        if (answerDependencies)
            done(dependencyStatus);
        else
            pendingDependencies = std::move(done);
    }
    Quarn::RemoteConfigService& RemoteConfig() override { return remoteConfig; }
    void InitializeAds(std::function<void()> done) override {
        if (answerAds)
            done();
        else
            pendingAds = std::move(done);
    }
    void SendAnalyticsEvent(std::string_view name, const Quarn::AnalyticsParameters* parameters) override {
        events.push_back(
            {std::string(name), parameters != nullptr, parameters ? *parameters : Quarn::AnalyticsParameters{}});
    }
    void SetAnalyticsUserProperty(std::string_view, std::string_view) override {}
    void SendAttributionEvent(std::string_view name, const Quarn::AttributionValues&) override {
        attribution.emplace_back(name);
    }
    void SendAttributionRevenue(std::string_view network, int networkType, double value, std::string_view currency,
                                const Quarn::AttributionValues& values) override {
        revenues.push_back({std::string(network), networkType, value, std::string(currency), values});
    }
    void SetAttributionHost(std::string_view, std::string_view) override {}
    void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const Event& e : events) names.push_back(e.name);
        return names;
    }
    const Event* Find(const std::string& name) const {
        for (const Event& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }

private:
    struct Source : Quarn::RemoteConfigSource {
        explicit Source(FakeServices& owner) : owner(owner) {}
        void Fetch(const std::string&, std::function<void(Quarn::RemoteFetchAnswer)> done) override {
            auto answer = [this, done = std::move(done)](bool succeeded) {
                Quarn::RemoteFetchAnswer a = Quarn::RemoteFetchAnswer::Failure("the fake fetch fails");
                if (succeeded) {
                    a.kind = Quarn::RemoteFetchAnswer::Kind::Values;
                    a.values = owner.remoteValues.value_or(Quarn::RemoteValues{});
                }
                done(std::move(a));
            };
            if (owner.answerFetch)
                answer(owner.remoteValues.has_value());
            else
                owner.pendingFetch = std::move(answer);
        }
        FakeServices& owner;
    };

public:
    Quarn::RemoteConfigService remoteConfig{std::make_unique<Source>(*this)};
};

// Installs a FakeServices for the scope; `fake` stays valid until the scope ends.
class ScopedServices {
public:
    ScopedServices() {
        auto owned = std::make_unique<FakeServices>();
        fake = owned.get();
        previous_ = Quarn::InstallServices(std::move(owned));
    }
    ~ScopedServices() { Quarn::InstallServices(std::move(previous_)); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    FakeServices* fake = nullptr;

private:
    std::unique_ptr<Quarn::IPlatformServices> previous_;
};

}  // namespace testing_support
