// An ironSource-style mediation network for tests: records consent, metadata, the integration
// check, the app key and every load, display and show; readiness is what the test sets. Events
// reach the listeners when the test raises them with Raise (or as the answers below say), e.g.
//   mediation.Raise([](auto& l) { l.OnInterstitialAdReady({}); });
// Init answers at once unless `answerInit` is false (then `pendingInit` holds it). A banner or
// interstitial load is answered at once with its ready / failed event as `bannerAnswer` and
// `interstitialAnswer` say, or not at all (Hold).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/services/MediationService.h"

namespace testing_support {

struct FakeMediation : Vantor::Ads::IMediationService {
    enum class Answer { Hold, Ready, Fail };

    // --- how requests are answered ---
    bool answerInit = true;
    Answer bannerAnswer = Answer::Hold;
    Answer interstitialAnswer = Answer::Hold;
    bool interstitialReady = false;
    bool rewardedAvailable = false;

    // --- what was asked ---
    std::vector<Vantor::Ads::IMediationListener*> listeners;
    std::optional<bool> consent;
    std::map<std::string, std::string> metaData;
    int integrationChecks = 0;
    std::string appKey;
    std::function<void()> pendingInit;
    std::vector<bool> pauses;
    std::vector<std::pair<std::string, std::string>> networkData;  // key, data
    std::vector<Vantor::Ads::MediationBannerSize> bannerLoads;
    std::vector<Vantor::Ads::MediationBannerPosition> bannerPositions;
    int bannerDisplays = 0, bannerHides = 0;
    int interstitialLoads = 0, interstitialShows = 0, rewardedShows = 0;

    void AddListener(Vantor::Ads::IMediationListener* listener) override { listeners.push_back(listener); }
    void RemoveListener(Vantor::Ads::IMediationListener* listener) override { std::erase(listeners, listener); }
    void SetConsent(bool value) override { consent = value; }
    void SetMetaData(const std::string& key, const std::string& value) override { metaData[key] = value; }
    void ValidateIntegration() override { ++integrationChecks; }
    void Init(const std::string& key, std::function<void()> done) override {
        appKey = key;
        if (answerInit)
            done();
        else
            pendingInit = std::move(done);
    }
    void OnApplicationPause(bool isPaused) override { pauses.push_back(isPaused); }
    void SetNetworkData(const std::string& key, const std::string& data) override {
        networkData.emplace_back(key, data);
    }
    void LoadBanner(Vantor::Ads::MediationBannerSize size, Vantor::Ads::MediationBannerPosition position) override {
        bannerLoads.push_back(size);
        bannerPositions.push_back(position);
        if (bannerAnswer == Answer::Ready) Raise([](auto& l) { l.OnBannerAdLoaded({}); });
        if (bannerAnswer == Answer::Fail) Raise([](auto& l) { l.OnBannerAdLoadFailed({606, "no fill"}); });
    }
    void DisplayBanner() override { ++bannerDisplays; }
    void HideBanner() override { ++bannerHides; }
    void LoadInterstitial() override {
        ++interstitialLoads;
        if (interstitialAnswer == Answer::Ready) {
            interstitialReady = true;
            Raise([](auto& l) { l.OnInterstitialAdReady({}); });
        }
        if (interstitialAnswer == Answer::Fail) Raise([](auto& l) { l.OnInterstitialAdLoadFailed({509, "no fill"}); });
    }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override {
        ++interstitialShows;
        interstitialReady = false;
    }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo() override {
        ++rewardedShows;
        rewardedAvailable = false;
    }

    // Raises an event on every listener, as the network would.
    template <class F>
    void Raise(F event) {
        auto copy = listeners;
        for (Vantor::Ads::IMediationListener* l : copy)
            if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) event(*l);
    }
};

}  // namespace testing_support
