// IMobileAdsService is the Google-style mobile ads network as the game sees it: initialisation
// with a status callback, a banner view, and interstitial, rewarded and app-open ad objects
// loaded per unit id, each with its events and response information, plus the app-state
// notification (Foreground / Background) the resume ad listens to.
//
// The app owns the service and keeps it alive longer than the ad manager; the manager only
// holds a pointer. Every callback and event runs on the main thread, now or later. Ad objects
// are shared: the network keeps one while it is on screen, the adapter keeps one until it is
// done with it and clears the handlers it set before letting go, so an event that comes late
// reaches nobody.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vantor::Ads {

// A failure reported by the network: a load that failed, or a show that failed.
struct AdError {
    int code = 0;
    std::string message;
};

// What the network tells about the ad it served: a text for the log, and the source that
// filled it (the loaded adapter's name, instance name and instance id).
struct AdapterResponseInfo {
    std::string adSourceName;
    std::string adSourceInstanceName;
    std::string adSourceInstanceId;
};
struct ResponseInfo {
    std::string text;
    AdapterResponseInfo loadedAdapter;
};

// A paid event: the value in micro-units of `currencyCode`.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// The reward a rewarded ad grants when watched through.
struct Reward {
    double amount = 0;
    std::string type;
};

// The network's answer to initialisation; the game does not examine it.
struct InitializationStatus {
    std::string description;
};

// An ad request; the game sends empty ones.
struct AdRequest {};

// The standard fixed banner size, in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
};
enum class AdPosition { Top, Bottom };

enum class AppState { Foreground, Background };
inline const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// The events every full-screen ad object raises; any handler may be empty.
struct FullScreenAdEvents {
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
    void Clear() { *this = FullScreenAdEvents{}; }
};

// A loaded full-screen ad: shown at most once, then no longer showable.
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;
    FullScreenAdEvents events;
    // Whether the ad may still be shown (not shown yet, not expired, not destroyed).
    virtual bool CanShowAd() const = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    // Gives the ad up; it can no longer be shown and raises no more events.
    virtual void Destroy() = 0;
};

class IInterstitialAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

class IRewardedAd : public IFullScreenAd {
public:
    // `onUserEarnedReward` runs when the player has watched far enough to be rewarded.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

class IAppOpenAd : public IFullScreenAd {
public:
    virtual void Show() = 0;
};

// A banner view placed on screen; loading fills it. Its events, any of which may be empty.
class IBannerView {
public:
    virtual ~IBannerView() = default;
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
    void ClearEvents() {
        OnBannerAdLoaded = nullptr;
        OnBannerAdLoadFailed = nullptr;
        OnAdFullScreenContentOpened = nullptr;
        OnAdFullScreenContentClosed = nullptr;
        OnAdClicked = nullptr;
        OnAdPaid = nullptr;
    }

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the view off screen for good; it raises no more events.
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

class IMobileAdsService {
public:
    // A load's answer: an ad, or an error, or (a network fault) neither.
    template <class Ad>
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdError* error)>;

    virtual ~IMobileAdsService() = default;

    // Starts the network; `done` runs once it is ready.
    virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;

    // A banner view for `unitId`; it is empty until LoadAd answers.
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                          AdPosition position) = 0;
    virtual void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    LoadCallback<IInterstitialAd> done) = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                LoadCallback<IRewardedAd> done) = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, const AdRequest& request, LoadCallback<IAppOpenAd> done) = 0;

    // The app-state notification: runs `listener` whenever the app goes to the background or
    // comes back to the foreground. Returns a token for RemoveAppStateListener.
    virtual int AddAppStateListener(std::function<void(AppState)> listener) = 0;
    virtual void RemoveAppStateListener(int token) = 0;
};

}  // namespace Vantor::Ads
