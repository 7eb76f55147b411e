// AdManager is the game's single point of contact with advertising: it sets the ad SDK up and
// tells the rest of the game whether a format is loaded. This build has no network adapter, so
// once the SDK set-up has answered the manager reports itself initialised with no network, and
// every format stays unloaded: no banner, interstitial, rewarded video or app-open ad is ever
// shown. The request and show operations are there for their callers and do nothing.
//
// One per scene (a Singleton), placed in the game scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/ads/AdProvider.h"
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

    // Starts the SDK set-up; HasInitialized turns true when it answers.
    void Init();
    bool HasInitialized() const { return m_HasInitialized; }
    void RequestAds();
    void RequestBanner(float delayTime, bool force);
    void RequestInterstitial() {}
    void RequestRewardedVideo() {}
    void RequestAppOpenAd() {}

    bool IsBannerLoaded() const { return AnyLoaded(m_AdSetting.BannerAdPriority); }
    bool IsInterstitialLoaded() const { return AnyLoaded(m_AdSetting.InterstitialAdPriority); }
    bool IsRewardedVideoLoaded() const { return AnyLoaded(m_AdSetting.RewardedVideoAdPriority); }
    bool IsAppOpenAdLoaded() const { return AnyLoaded(m_AdSetting.AppOpenAdPriority); }
    // Whether any network of the app-open list has an adapter: without one, no app-open ad can
    // ever load, and nobody should wait for one.
    bool CanLoadAppOpenAd() const { return AnyAdapter(m_AdSetting.AppOpenAdPriority); }
    void ShowAppOpenAd();
    // Shows an interstitial if one is loaded and the pacing allows it; none ever is here.
    void ShowInterstitial() {}
    // Shows a rewarded video; without one the outcome is reported at once as not rewarded.
    void ShowRewardedVideo();

    bool pAllowingBanner = false;
    bool pCanShowBanner = true;

protected:
    void ReleaseMembers() override;

private:
    // This build has no network adapter: no network of a list has one, and nothing loads.
    bool AnyAdapter(const std::vector<AdProvider>& /*priority*/) const { return false; }
    bool AnyLoaded(const std::vector<AdProvider>& /*priority*/) const { return false; }

    bool m_HasInitialized = false;
    bool m_InitStarted = false;
    Quarn::CallbackGuard m_Guard;
};

}  // namespace Vantor::Ads
