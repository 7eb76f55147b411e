// H5AdsService is the Google-style mobile ads service over the page's H5 Games Ads script (the
// Ad Placement API): the app-open ad is the 'preroll' placement, the interstitial the 'next'
// one and the rewarded video the 'reward' one. The script loads its own ads (preloadAdBreaks),
// so a preroll or next ad is "loaded" at once and its show is the adBreak call, which ends in
// adBreakDone. The script ignores a preroll after any other break, so while a loaded preroll
// waits for the game's start-up to show it, reward breaks wait too (until it is shown or the
// start-up is over); a rewarded video is loaded when beforeReward offers showAdFn, earns its reward
// when adViewed came and the break ends 'viewed', and none when dismissed or ended otherwise.
// While an ad plays (beforeAd to afterAd) the game's sound is off and its time scale held at 0.
// There are no banners on the page. The consent is the script's own: ads may be requested.
//
// The web app owns it with its bridge for the page's life and installs it (Install), which
// gives the ad manager its services. The script's callbacks come through OnEvent at any time
// between frames; they are queued and take effect in Pump, which the app calls every frame, as
// do the answers to loads. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HoldList.h"
#include "game/ads/services/AdServices.h"
#include "game/ads/web/H5AdBridge.h"

namespace engine {
class Time;
}

namespace Vantor::Ads {

class H5AdsService final : public IMobileAdsService, public IUserConsentService {
public:
    explicit H5AdsService(IH5AdBridge& bridge);
    ~H5AdsService() override;
    H5AdsService(const H5AdsService&) = delete;
    H5AdsService& operator=(const H5AdsService&) = delete;

    // The service in force for the page, or null. Install also installs its services for the
    // ad manager (none for null) and returns the previous one.
    static H5AdsService* Installed();
    static H5AdsService* Install(H5AdsService* service);
    AdServices Services() {
        AdServices services{this, this, nullptr, nullptr, nullptr};
        services.appState = &appState_;
        return services;
    }

    // A callback of the script: `breakStatus` is placementInfo.breakStatus of AdBreakDone.
    void OnEvent(int breakId, H5AdEvent event, const std::string& breakStatus = "");
    // Delivers what came since the last frame.
    void Pump();
    // The page's ad script did not load: nothing is waited for from here on. The set-up is
    // answered, breaks in flight end, and every load fails at once. (Before the game scene
    // exists the web app puts the demo network in its place instead.)
    void ScriptFailed();
    bool scriptFailed() const { return failed_; }
    // Holds `clock` at time scale 0 while an ad plays, and releases the hold after (or when
    // the service goes).
    void HoldGame(engine::Time& clock);
    bool adOnScreen() const { return onScreen_; }

    // IMobileAdsService
    void Initialize(std::function<void(const InitializationStatus&)> done) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            LoadCallback<IInterstitialAd> done) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request, LoadCallback<IRewardedAd> done) override;
    void LoadAppOpenAd(const std::string& unitId, const AdRequest& request, LoadCallback<IAppOpenAd> done) override;
    int AddAppStateListener(std::function<void(AppState)> listener) override;
    void RemoveAppStateListener(int token) override;

    // IUserConsentService: the script asks the player itself.
    void Update(const ConsentRequestParameters& parameters, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    bool CanRequestAds() const override { return true; }

    // An ad object asks to be shown (it has checked that it still may be): a preroll or next
    // ad gets its break now; a rewarded one (`rewardBreakId`) plays the break it was loaded by.
    void ShowAd(std::shared_ptr<IFullScreenAd> ad, const std::string& type, int rewardBreakId,
                std::function<void(const Reward&)> onReward);

private:
    struct Break {
        std::shared_ptr<IFullScreenAd> ad;         // once loaded
        LoadCallback<IRewardedAd> onRewardedLoad;  // a rewarded break until beforeReward
        std::function<void(const Reward&)> onReward;
        std::function<void()> expire;  // a loaded video that can no longer be shown
        bool showAsked = false;
        bool opened = false;
        bool viewed = false;
    };
    struct Event {
        int breakId;
        H5AdEvent event;
        std::string breakStatus;
    };

    void Later(std::function<void()> step);
    void Handle(const Event& event);
    void Offered(int breakId, Break& ad);
    void EndBreak(int breakId, Break& ad, const std::string& breakStatus);
    void SetOnScreen(bool onScreen);
    // Whether a loaded preroll may still be shown first, so no other break may go out yet.
    bool PrerollPending() const;
    void AskRewardBreak(int breakId);

    IH5AdBridge& bridge_;
    std::function<void(const InitializationStatus&)> initDone_;
    std::vector<Event> events_;
    std::vector<std::function<void()>> later_;
    std::map<int, Break> breaks_;
    int lastBreakId_ = 0;
    bool anyBreak_ = false;                 // a preroll comes first or not at all
    std::weak_ptr<IFullScreenAd> preroll_;  // the loaded preroll, until shown
    std::vector<int> heldRewardBreaks_;
    bool onScreen_ = false;
    bool failed_ = false;
    engine::HoldToken timeHold_;
    AppStateNotifier appState_;
};

}  // namespace Vantor::Ads
