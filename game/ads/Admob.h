// Admob puts the Google-style network behind IAdController: banner, interstitial, rewarded
// video and app-open ad, each loaded straight from the network with the unit ids of its
// settings. It turns the ad objects' events into the manager's reports, keeps at most one ad
// object per format (reusing one that can still be shown), and sends the app-open ad's revenue
// to analytics and attribution.
//
// Created and owned by the ad manager, over a mobile ads service the app keeps alive longer;
// Dispose (or destruction) leaves every ad object it holds without handlers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdSettings.h"
#include "game/ads/IAdController.h"
#include "game/ads/services/MobileAdsService.h"
#include "game/services/PlatformServices.h"

namespace Vantor::Ads {

class Admob : public IAdController {
public:
    explicit Admob(IMobileAdsService& service) : m_Service(service) {}
    ~Admob() override { Dispose(); }
    Admob(const Admob&) = delete;
    Admob& operator=(const Admob&) = delete;

    bool pIsInitialized() const override { return m_IsInitialized; }
    void SetIsInitialized(bool initialized) override { m_IsInitialized = initialized; }
    void Init(AdManager& manager, const BaseAdUnitSetting* settings) override;
    void RequestBanner(LoadedCallback onLoaded, bool force) override;
    bool IsBannerLoaded() const override { return m_BannerLoaded && m_BannerView; }
    void ShowBanner() override;
    void HideBanner() override;
    void RequestInterstitial(LoadedCallback onLoaded) override;
    bool IsInterstitialLoaded() const override { return m_Interstitial && m_Interstitial->CanShowAd(); }
    void ShowInterstitial() override;
    void RequestRewardedVideo(LoadedCallback onLoaded) override;
    bool IsRewardedVideoLoaded() const override { return m_RewardedAd && m_RewardedAd->CanShowAd(); }
    void ShowRewardedVideo() override;
    void RequestAppOpenAd(LoadedCallback onLoaded) override;
    bool IsAppOpenAdLoaded() const override { return m_AppOpenAd && m_AppOpenAd->CanShowAd(); }
    void ShowAppOpenAd() override;
    void OnApplicationPause(bool) override {}
    void Dispose() override;

private:
    void Log(std::string_view message) const;
    void Fail(LoadedCallback& callback, const std::string& line);
    static void Complete(const LoadedCallback& callback, bool loaded);
    // Gives up an ad object for good: no handler of ours runs for it any more.
    static void Drop(std::shared_ptr<IFullScreenAd> ad);
    // Forgets an ad object from inside one of its own events: it is kept, handlers and all,
    // until the next request, since the handler that forgets it is still running.
    void Retire(std::shared_ptr<IFullScreenAd> ad);
    void DropRetired();

    // A format's log lines for a load's answer.
    struct LoadLines {
        const char* failure;   // followed by the network's message
        const char* neither;   // the message when the answer has neither ad nor error
        const char* response;  // engine log, followed by the response information
        const char* loaded;
    };
    // The reuse before a load: true (and the callback answered) when the held ad can still be
    // shown; otherwise the held ad is given up.
    template <class Ad>
    bool Reuse(std::shared_ptr<Ad>& ad, const LoadedCallback& callback);
    // A load's answer: on an ad it becomes the held one (true); otherwise the failure is
    // logged and the callback answered false.
    template <class Ad>
    bool Accept(const LoadLines& lines, LoadedCallback& callback, std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> ad,
                const AdError* error);
    void OnInterstitialLoad(std::shared_ptr<IInterstitialAd> ad, const AdError* error);
    void OnRewardedLoad(std::shared_ptr<IRewardedAd> ad, const AdError* error);
    void OnAppOpenLoad(std::shared_ptr<IAppOpenAd> ad, const AdError* error);
    void SubscribeBanner();
    void HandleUserEarnedReward(const Reward& reward);
    void HandleRewardedAdClosed();
    void HandleAppOpenAdPaid(const AdValue& value);

    IMobileAdsService& m_Service;
    std::shared_ptr<IBannerView> m_BannerView;
    std::shared_ptr<IInterstitialAd> m_Interstitial;
    std::shared_ptr<IRewardedAd> m_RewardedAd;
    bool m_BannerLoaded = false;
    bool m_HasRewarded = false;
    LoadedCallback m_OnBannerLoaded;
    LoadedCallback m_OnInterstitialLoaded;
    LoadedCallback m_OnVideoRewardedLoaded;
    AdManager* m_Manager = nullptr;
    BaseAdUnitSetting m_Settings;
    bool m_IsInitialized = false;
    LoadedCallback m_OnAppOpenAdLoaded;
    std::shared_ptr<IAppOpenAd> m_AppOpenAd;

    std::vector<std::shared_ptr<IFullScreenAd>> m_Retired;
    Quarn::CallbackGuard m_Guard;
};

}  // namespace Vantor::Ads
