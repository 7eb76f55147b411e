// AdManager is the game's single point of contact with advertising: it sets the ad SDK up,
// keeps one adapter per network (IAdController) and tells the rest of the game whether a
// format is loaded, asking the networks in each format's priority order. This build creates no
// network adapter, so once the SDK set-up has answered the manager reports itself initialised
// with no network and every format stays unloaded. Requests, pacing and the show state
// machines come with the networks; showing goes straight to the first loaded network.
//
// One per scene (a Singleton), placed in the game scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/ads/AdProvider.h"
#include "game/ads/AdStates.h"
#include "game/ads/IAdController.h"
#include "game/ads/services/AdServices.h"
#include "game/foundation/Singleton.h"
#include "game/services/PlatformServices.h"

namespace Vantor::Ads {

// The networks asked for each format, first to last, and the daily rewarded-video allowance.
struct AdSetting {
    std::vector<AdProvider> BannerAdPriority{AdProvider::IronSource, AdProvider::Admob};
    std::vector<AdProvider> InterstitialAdPriority{AdProvider::IronSource, AdProvider::Admob};
    std::vector<AdProvider> RewardedVideoAdPriority{AdProvider::IronSource, AdProvider::Admob};
    std::vector<AdProvider> AppOpenAdPriority{AdProvider::Admob};
    int RewardedVideoPerDay = 5;
};

// A list of subscribers; Add returns a token for Remove. Subscribers may remove themselves
// (or others) while being called.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    int Add(Callback callback) {
        entries_.push_back({++lastToken_, std::move(callback)});
        return lastToken_;
    }
    void Remove(int token) {
        std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
    }
    void Invoke(Args... args) {
        std::vector<Entry> snapshot = entries_;
        for (Entry& e : snapshot)
            if (Contains(e.token)) e.callback(args...);
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int token;
        Callback callback;
    };
    bool Contains(int token) const {
        for (const Entry& e : entries_)
            if (e.token == token) return true;
        return false;
    }
    std::vector<Entry> entries_;
    int lastToken_ = 0;
};

class AdManager : public Quarn::Singleton<AdManager> {
public:
    // Told the outcome of a rewarded video (whether it was watched to its reward).
    CallbackList<bool> onWatchVideoReward;
    // Told that an interstitial closed.
    CallbackList<> onClosedInterstitial;
    // Told that an ad was clicked.
    CallbackList<> onAdsClicked;

    AdSetting m_AdSetting;

    // The outside ad services to build adapters over; set before Init. None: no adapter.
    void SetServices(const AdServices& services) { m_Services = services; }
    const AdServices& pServices() const { return m_Services; }

    // Read by the state document.
    ConsentAnswer pConsentAnswer() const { return m_ConsentAnswer; }
    bool IsShowingBanner() const { return _showingBanner; }
    bool IsShowingRewardedVideo() const { return m_ShowingRewardedVideo; }
    ShowInterstitialStates InterstitialState() const { return m_ShowInterstitialState; }
    ShowAOAStates AppOpenAdState() const { return m_ShowAOAState; }
    WatchRewardedVideoState RewardedVideoState() const { return m_WatchRewardedVideoState; }

    // Starts the SDK set-up; HasInitialized turns true when it answers.
    void Init();
    bool HasInitialized() const { return m_HasInitialized; }
    void RequestAds();
    void RequestBanner(float delayTime, bool force);
    void RequestInterstitial() {}
    void RequestRewardedVideo() {}
    void RequestAppOpenAd() {}

    bool IsBannerLoaded() const {
        return FirstLoaded(m_AdSetting.BannerAdPriority, &IAdController::IsBannerLoaded) != nullptr;
    }
    bool IsInterstitialLoaded() const {
        return FirstLoaded(m_AdSetting.InterstitialAdPriority, &IAdController::IsInterstitialLoaded) != nullptr;
    }
    bool IsRewardedVideoLoaded() const {
        return FirstLoaded(m_AdSetting.RewardedVideoAdPriority, &IAdController::IsRewardedVideoLoaded) != nullptr;
    }
    bool IsAppOpenAdLoaded() const {
        return FirstLoaded(m_AdSetting.AppOpenAdPriority, &IAdController::IsAppOpenAdLoaded) != nullptr;
    }
    // Whether any network of the app-open list has an adapter: without one, no app-open ad can
    // ever load, and nobody should wait for one.
    bool CanLoadAppOpenAd() const { return AnyAdapter(m_AdSetting.AppOpenAdPriority); }
    void ShowAppOpenAd();
    // Shows an interstitial on the first network that has one loaded.
    void ShowInterstitial();
    // Shows a rewarded video; without one the outcome is reported at once as not rewarded.
    void ShowRewardedVideo();

    bool pAllowingBanner = false;
    bool pCanShowBanner = true;

    // Puts `controller` in the adapter map under `provider` (replacing any there).
    void SetAdController(AdProvider provider, std::unique_ptr<IAdController> controller);
    // An adapter's report of a rewarded video's outcome; subscribers hear it at once.
    void HandleRewardedVideoResult(bool succeeded) { onWatchVideoReward.Invoke(succeeded); }
    // An adapter's report that an interstitial closed.
    void HandleOnClosedInterstitial() { onClosedInterstitial.Invoke(); }

protected:
    void ReleaseMembers() override;

private:
    // The first network of `priority` with an adapter for which `loaded` holds (any adapter
    // when `loaded` is null); null if none.
    IAdController* FirstLoaded(const std::vector<AdProvider>& priority,
                               bool (IAdController::*loaded)() const) const;
    bool AnyAdapter(const std::vector<AdProvider>& priority) const;

    std::map<AdProvider, std::unique_ptr<IAdController>> m_AdControllers;

    AdServices m_Services;
    ConsentAnswer m_ConsentAnswer = ConsentAnswer::NotAsked;
    bool m_ShowingRewardedVideo = false;
    WatchRewardedVideoState m_WatchRewardedVideoState = WatchRewardedVideoState::NONE;
    ShowInterstitialStates m_ShowInterstitialState = ShowInterstitialStates::None;
    ShowAOAStates m_ShowAOAState = ShowAOAStates::None;
    bool _showingBanner = false;

    bool m_HasInitialized = false;
    bool m_InitStarted = false;
    Quarn::CallbackGuard m_Guard;
};

}  // namespace Vantor::Ads
