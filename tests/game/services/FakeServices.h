// Outside services for tests: each request can be answered at once, held back (to be answered
// by the test, or never), or made to fail; every event sent is recorded. Install with
// ScopedServices, which puts the previous services back.
#pragma once

#include <functional>
#include <memory>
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
    bool answerAds = true;

    // --- what was asked and sent ---
    std::function<void(Quarn::DependencyStatus)> pendingDependencies;
    std::function<void(bool)> pendingFetch;
    std::function<void()> pendingAds;
    std::vector<Event> events;
    std::vector<std::string> attribution;
    std::vector<std::string> openedUrls;

    int PlayServicesResultCode() override {
        if (playServicesThrow) throw std::runtime_error("no services bridge");
        return playServicesCode;
    }
    void CheckDependencies(std::function<void(Quarn::DependencyStatus)> done) override {
        if (answerDependencies) done(dependencyStatus);
        else pendingDependencies = std::move(done);
    }
    void FetchRemoteConfig(std::function<void(bool)> done) override {
        if (answerFetch) done(true);
        else pendingFetch = std::move(done);
    }
    void InitializeAds(std::function<void()> done) override {
        if (answerAds) done();
        else pendingAds = std::move(done);
    }
    void SendAnalyticsEvent(std::string_view name, const Quarn::AnalyticsParameters* parameters) override {
        events.push_back({std::string(name), parameters != nullptr, parameters ? *parameters : Quarn::AnalyticsParameters{}});
    }
    void SetAnalyticsUserProperty(std::string_view, std::string_view) override {}
    void SendAttributionEvent(std::string_view name, const Quarn::AttributionValues&) override {
        attribution.emplace_back(name);
    }
    void SendAttributionRevenue(std::string_view, int, double, std::string_view, const Quarn::AttributionValues&) override {}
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
