// IronSourceAds puts the mediation network behind IAdController: banner, interstitial and
// rewarded video (no app-open format). Before each load it asks the header-bidding service for
// a bid on the format's slot and hands the bid's data to the network. It listens to every
// network event, turning them into the manager's reports, and sends each impression's revenue
// to analytics and attribution.
//
// Created and owned by the ad manager over services the app keeps alive longer; it listens
// from Init until Dispose (or destruction). Without a header-bidding service, or without a
// slot id in the settings, loads go out without bid data.
#pragma once

#include <string>
#include <string_view>

#include "game/ads/AdSettings.h"
#include "game/ads/IAdController.h"
#include "game/ads/services/HeaderBiddingService.h"
#include "game/ads/services/MediationService.h"
#include "game/services/PlatformServices.h"

namespace Vantor::Ads {

class IronSourceAds : public IAdController, private IMediationListener {
public:
    IronSourceAds(IMediationService& service, IHeaderBiddingService* headerBidding, HeaderBiddingSetting slots)
        : m_Service(service), m_HeaderBidding(headerBidding), m_Slots(std::move(slots)) {}
    ~IronSourceAds() override { Dispose(); }
    IronSourceAds(const IronSourceAds&) = delete;
    IronSourceAds& operator=(const IronSourceAds&) = delete;

    bool pIsInitialized() const override { return m_IsInitialized; }
    void SetIsInitialized(bool initialized) override { m_IsInitialized = initialized; }
    void Init(AdManager& manager, const BaseAdUnitSetting* settings) override;
    void RequestBanner(LoadedCallback onLoaded, bool force) override;
    bool IsBannerLoaded() const override { return m_IsBannerLoaded; }
    void ShowBanner() override;
    void HideBanner() override;
    void RequestInterstitial(LoadedCallback onLoaded) override;
    bool IsInterstitialLoaded() const override { return m_Service.IsInterstitialReady(); }
    void ShowInterstitial() override;
    void RequestRewardedVideo(LoadedCallback onLoaded) override;
    bool IsRewardedVideoLoaded() const override { return m_Service.IsRewardedVideoAvailable(); }
    void ShowRewardedVideo() override;
    // The network has no app-open format: these log an error; a request answers false.
    void RequestAppOpenAd(LoadedCallback onLoaded) override;
    bool IsAppOpenAdLoaded() const override { return false; }
    void ShowAppOpenAd() override;
    void OnApplicationPause(bool isPaused) override;
    void Dispose() override;

private:
    void Log(std::string_view message) const;
    static void Complete(const LoadedCallback& callback, bool loaded);
    void SetupHeaderBidding();
    void LoadBanner(MediationBannerSize size);
    bool CanBid(const std::string& slot) const { return m_HeaderBidding && !slot.empty(); }

    // The network's events, in the order Init subscribes them.
    void OnRewardedVideoAdOpened(const MediationAdInfo&) override;
    void OnRewardedVideoAdClosed(const MediationAdInfo&) override;
    void OnRewardedVideoAvailable(const MediationAdInfo& info) override;
    void OnRewardedVideoUnavailable() override;
    void OnRewardedVideoAdRewarded(const MediationPlacement& placement, const MediationAdInfo&) override;
    void OnRewardedVideoAdShowFailed(const MediationError& error, const MediationAdInfo&) override;
    void OnRewardedVideoAdClicked(const MediationPlacement& placement, const MediationAdInfo&) override;
    void OnInterstitialAdReady(const MediationAdInfo&) override;
    void OnInterstitialAdLoadFailed(const MediationError& error) override;
    void OnInterstitialAdShowSucceeded(const MediationAdInfo&) override;
    void OnInterstitialAdShowFailed(const MediationError& error, const MediationAdInfo&) override;
    void OnInterstitialAdClicked(const MediationAdInfo&) override;
    void OnInterstitialAdOpened(const MediationAdInfo&) override;
    void OnInterstitialAdClosed(const MediationAdInfo&) override;
    void OnBannerAdLoaded(const MediationAdInfo&) override;
    void OnBannerAdLoadFailed(const MediationError& error) override;
    void OnBannerAdClicked(const MediationAdInfo&) override;
    void OnBannerAdScreenPresented(const MediationAdInfo&) override;
    void OnBannerAdScreenDismissed(const MediationAdInfo&) override;
    void OnBannerAdLeftApplication(const MediationAdInfo&) override;
    void OnImpressionDataReady(const ImpressionData* data) override;

    // The second handlers of the rewarded opened and closed events.
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();

    IMediationService& m_Service;
    IHeaderBiddingService* m_HeaderBidding;
    bool m_IsBannerLoaded = false;
    bool m_HasRewarded = false;
    BaseAdUnitSetting m_Settings;
    HeaderBiddingSetting m_Slots;
    LoadedCallback m_OnBannerLoaded;
    LoadedCallback m_OnInterstitialLoaded;
    LoadedCallback m_OnVideoRewardedLoaded;
    AdManager* m_Manager = nullptr;
    bool m_IsInitialized = false;
    bool m_Listening = false;
    Quarn::CallbackGuard m_Guard;
};

}  // namespace Vantor::Ads
