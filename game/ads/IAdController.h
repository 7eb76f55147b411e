// IAdController puts one ad network behind one interface, so the ad manager can request, query
// and show every format without knowing the network. Each request keeps only the latest
// `onLoaded` it was given and completes it with true or false when the network answers (it
// may answer at once). The manager owns its adapters.
#pragma once

#include <functional>

namespace Vantor::Ads {

class AdManager;
struct BaseAdUnitSetting;

class IAdController {
public:
    using LoadedCallback = std::function<void(bool loaded)>;
    virtual ~IAdController() = default;

    virtual bool pIsInitialized() const = 0;
    virtual void SetIsInitialized(bool initialized) = 0;
    virtual void Init(AdManager& manager, const BaseAdUnitSetting* settings) = 0;
    virtual void RequestBanner(LoadedCallback onLoaded, bool force) = 0;
    virtual bool IsBannerLoaded() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void RequestInterstitial(LoadedCallback onLoaded) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void RequestRewardedVideo(LoadedCallback onLoaded) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void RequestAppOpenAd(LoadedCallback onLoaded) = 0;
    virtual bool IsAppOpenAdLoaded() const = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    virtual void Dispose() = 0;
};

}  // namespace Vantor::Ads
