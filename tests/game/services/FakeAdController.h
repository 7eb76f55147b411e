// An ad network for tests: each format is loaded or not as the test says; a shown rewarded
// video reports `rewardOutcome` to the manager at once unless `holdReward` keeps it back.
#pragma once

#include "game/ads/AdManager.h"
#include "game/ads/IAdController.h"

namespace testing_support {

struct FakeAdController : Vantor::Ads::IAdController {
    Vantor::Ads::AdManager* manager = nullptr;
    bool initialized = true;
    bool banner = false, interstitial = false, rewarded = false, appOpen = false;
    bool rewardOutcome = true;
    bool holdReward = false;
    int interstitialsShown = 0, rewardedShown = 0;

    bool pIsInitialized() const override { return initialized; }
    void SetIsInitialized(bool value) override { initialized = value; }
    void Init(Vantor::Ads::AdManager& m, const Vantor::Ads::BaseAdUnitSetting*) override { manager = &m; }
    void RequestBanner(LoadedCallback onLoaded, bool) override {
        if (onLoaded) onLoaded(banner);
    }
    bool IsBannerLoaded() const override { return banner; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void RequestInterstitial(LoadedCallback onLoaded) override {
        if (onLoaded) onLoaded(interstitial);
    }
    bool IsInterstitialLoaded() const override { return interstitial; }
    void ShowInterstitial() override { ++interstitialsShown; }
    void RequestRewardedVideo(LoadedCallback onLoaded) override {
        if (onLoaded) onLoaded(rewarded);
    }
    bool IsRewardedVideoLoaded() const override { return rewarded; }
    void ShowRewardedVideo() override {
        ++rewardedShown;
        if (!holdReward && manager) manager->HandleRewardedVideoResult(rewardOutcome);
    }
    void RequestAppOpenAd(LoadedCallback onLoaded) override {
        if (onLoaded) onLoaded(appOpen);
    }
    bool IsAppOpenAdLoaded() const override { return appOpen; }
    void ShowAppOpenAd() override {}
    void OnApplicationPause(bool) override {}
    void Dispose() override { manager = nullptr; }
};

// Installs a FakeAdController as the mediation network of the scene's ad manager; returns it.
inline FakeAdController* InstallFakeAds() {
    auto owned = std::make_unique<FakeAdController>();
    FakeAdController* fake = owned.get();
    Vantor::Ads::AdManager* ads = Vantor::Ads::AdManager::Instance();
    fake->Init(*ads, nullptr);
    ads->SetAdController(Vantor::Ads::AdProvider::IronSource, std::move(owned));
    return fake;
}

}  // namespace testing_support
