// IMediationService is the ironSource-style mediation network: initialised with an app key,
// told the player's consent and metadata, asked to check its integration; it serves a banner,
// interstitials and rewarded videos and reports impressions with their revenue. What it does
// is told to listeners (IMediationListener), one method per event.
//
// The app owns the service and keeps it alive longer than the ad manager; the adapter adds
// itself as a listener at Init and removes itself at Dispose. Every callback and event runs on
// the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Vantor::Ads {

struct MediationError {
    int code = 0;
    std::string description;
};

// What the network tells about the ad an event is about; revenue is absent when unknown.
struct MediationAdInfo {
    std::string adNetwork;
    std::string instanceName;
    std::optional<double> revenue;
};

// The reward of a rewarded-video placement.
struct MediationPlacement {
    std::string rewardName;
    int rewardAmount = 0;
};

// One impression's record, for revenue reporting.
struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;  // the format name the network reports
    std::string instanceName;
    std::string placement;
    std::optional<double> revenue;  // USD
};

struct MediationBannerSize {
    int width = 320;
    int height = 50;
    // Adaptive: the network may grow the height to the device's adaptive banner height.
    bool adaptive = false;
    static MediationBannerSize Standard() { return {}; }
};
enum class MediationBannerPosition { Top, Bottom };

// The events of the mediation network; every method has an empty default.
class IMediationListener {
public:
    virtual ~IMediationListener() = default;

    virtual void OnRewardedVideoAdOpened(const MediationAdInfo&) {}
    virtual void OnRewardedVideoAdClosed(const MediationAdInfo&) {}
    virtual void OnRewardedVideoAvailable(const MediationAdInfo&) {}
    virtual void OnRewardedVideoUnavailable() {}
    virtual void OnRewardedVideoAdRewarded(const MediationPlacement&, const MediationAdInfo&) {}
    virtual void OnRewardedVideoAdShowFailed(const MediationError&, const MediationAdInfo&) {}
    virtual void OnRewardedVideoAdClicked(const MediationPlacement&, const MediationAdInfo&) {}

    virtual void OnInterstitialAdReady(const MediationAdInfo&) {}
    virtual void OnInterstitialAdLoadFailed(const MediationError&) {}
    virtual void OnInterstitialAdShowSucceeded(const MediationAdInfo&) {}
    virtual void OnInterstitialAdShowFailed(const MediationError&, const MediationAdInfo&) {}
    virtual void OnInterstitialAdClicked(const MediationAdInfo&) {}
    virtual void OnInterstitialAdOpened(const MediationAdInfo&) {}
    virtual void OnInterstitialAdClosed(const MediationAdInfo&) {}

    virtual void OnBannerAdLoaded(const MediationAdInfo&) {}
    virtual void OnBannerAdLoadFailed(const MediationError&) {}
    virtual void OnBannerAdClicked(const MediationAdInfo&) {}
    virtual void OnBannerAdScreenPresented(const MediationAdInfo&) {}
    virtual void OnBannerAdScreenDismissed(const MediationAdInfo&) {}
    virtual void OnBannerAdLeftApplication(const MediationAdInfo&) {}

    // `data` is null when the network has no record for the impression.
    virtual void OnImpressionDataReady(const ImpressionData* data) { (void)data; }
};

class IMediationService {
public:
    virtual ~IMediationService() = default;

    virtual void AddListener(IMediationListener* listener) = 0;
    virtual void RemoveListener(IMediationListener* listener) = 0;

    // Set before Init: the player's consent, and metadata such as "do_not_sell".
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    // Checks the integration of the network and its adapters; the result goes to its own log.
    virtual void ValidateIntegration() = 0;
    // Starts the network with `appKey`; `done` runs when initialisation has completed.
    virtual void Init(const std::string& appKey, std::function<void()> done) = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;

    // Hands a header-bidding bid to the network for its next load; `networkKey` names the
    // bidder, `data` is the bid's document for the format.
    virtual void SetNetworkData(const std::string& networkKey, const std::string& data) = 0;

    virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos load on their own once the network is initialised, and again after each
    // show; availability is told by the listener's Available / Unavailable events.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
};

}  // namespace Vantor::Ads
