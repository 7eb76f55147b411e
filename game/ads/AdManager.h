// AdManager is the game's single point of contact with advertising. At set-up it runs the
// user-consent flow (a time-scale hold at 0), creates one adapter (IAdController) per network
// over the outside ad services it was given (AdServices), and waits for a network to be ready.
// It then keeps every format loaded by asking the networks in each format's priority order,
// with the settings' unit ids; shows banners, interstitials, app-open and rewarded ads under
// the pacing rules (the interval shared by interstitial and app-open ad, the banner rule, the
// resume ad); tracks each full-screen format's show state; keeps the daily rewarded-video
// counters; and reports each step of an ad's life to attribution.
//
// Without any ad service it creates no adapter and initialises as soon as the platform's ad
// set-up answers: the ad-free game. One per scene (a Singleton), placed in the game scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HoldList.h"
#include "engine/routine/Routine.h"
#include "game/ads/AdHost.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdStates.h"
#include "game/ads/CalendarDate.h"
#include "game/ads/IAdController.h"
#include "game/ads/services/AdServices.h"
#include "game/foundation/ScreenType.h"
#include "game/foundation/Singleton.h"
#include "game/services/PlatformServices.h"

namespace Vantor::Ads {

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
    void Clear() { entries_.clear(); }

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

// The outside ad services every ad manager of the run uses unless given others (the app
// installs them once); returns the ones replaced.
AdServices InstallAdServices(const AdServices& services);
const AdServices& InstalledAdServices();

class AdManager : public Quarn::Singleton<AdManager> {
public:
    static constexpr const char* PREFS_WATCHED_VIDEO_TODAY = "prefs_watched_video_today";
    static constexpr const char* PREFS_LAST_WATCHED_VIDEO_DATE = "prefs_last_watched_video_date";
    static constexpr const char* PREFS_DISPLAYED_INTERSTITIAL_COUNT = "prefs_displayed_interstitial_count";
    static constexpr float kNetworkLoadLimit = 15;     // real seconds a network is given to load
    static constexpr float kStatusCheckInterval = 10;  // scaled seconds between status checks
    static constexpr int kBannerPasses = 2;

    // Told the outcome of a rewarded video (whether it was watched to its reward).
    CallbackList<bool> onWatchVideoReward;
    // Told that an interstitial closed.
    CallbackList<> onClosedInterstitial;
    // Told that an ad was clicked.
    CallbackList<> onAdsClicked;

    // Priorities, allowance, unit ids and header-bidding slots; from the settings file.
    AdSetting m_AdSetting;
    std::vector<BaseAdUnitSetting> m_AdUnitSettings;
    HeaderBiddingSetting m_HeaderBiddingSetting;

    // The outside ad services to build adapters over, replacing the installed ones; set
    // before Init.
    void SetServices(const AdServices& services) { m_Services = services; }
    const AdServices& pServices() const { return m_Services; }
    // What "today" is for the daily counters (the device's local date unless replaced).
    void SetToday(std::function<CalendarDate()> today) { m_Today = std::move(today); }

    // ---- set-up and requests
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // Starts the set-up; HasInitialized turns true when it is over.
    void Init();
    bool HasInitialized() const { return m_HasInitialized; }
    // The staggered first requests: app-open ad, interstitial, rewarded video.
    void RequestAds();
    void RequestBanner(float delayTime, bool force);
    void RequestInterstitial();
    void RequestRewardedVideo();
    void RequestAppOpenAd();

    // True when a network of the format's priority list has an adapter with the format loaded.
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
    // Whether any network of the format's list has an adapter: without one the format can
    // never load, and nobody should wait for it.
    bool CanLoadAppOpenAd() const { return AnyAdapter(m_AdSetting.AppOpenAdPriority); }
    bool CanLoadRewardedVideo() const { return AnyAdapter(m_AdSetting.RewardedVideoAdPriority); }

    // ---- showing
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowAppOpenAd();
    // Shows a rewarded video; with none loaded nothing happens and no outcome follows, so
    // callers check IsRewardedVideoLoaded first.
    void ShowRewardedVideo();

    bool pAllowingBanner = false;
    bool pCanShowBanner = true;

    // ---- the adapters' reports
    void HandleOnAdsClicked();
    void HandleOnClosedInterstitial();
    void HandleOnShowInterstitialFailed();
    // The outcome of the shown rewarded video; subscribers hear it at the next frame.
    void HandleOnWatchVideoReward(bool succeed);
    // The same, heard at once (a network that answers from inside the show call).
    void HandleRewardedVideoResult(bool succeed);
    void HandleInterstitialLoaded();
    void HandleInterstitialDisplayed();
    void HandleRewardedVideoLoaded();
    void HandleRewardedVideoDisplayed();
    void HandleBannerLoaded(bool succeed);
    void HandleAppOpenAdLoaded();
    void HandleAppOpenAdDisplayed();
    void HandleOnClosedAppOpenAd();

    // ---- pacing and counters
    bool IsValidTimeToShowInterstitialOrAppOpen() const;
    void SetupRewardedVideoLimitProperties();
    static std::string GetPrefsKeyByProvider(AdProvider provider) { return PrefsKeySuffix(provider); }
    bool DidReachRewardedVideoLimitPerDay(AdProvider provider) const;

    // ---- read by the state document
    ConsentAnswer pConsentAnswer() const { return m_ConsentAnswer; }
    bool IsShowingBanner() const { return m_Banner.showing; }
    bool IsShowingRewardedVideo() const { return m_RewardedVideo.showing; }
    ShowInterstitialStates InterstitialState() const { return m_Interstitial.state; }
    ShowAOAStates AppOpenAdState() const { return m_AppOpenAd.state; }
    WatchRewardedVideoState RewardedVideoState() const { return m_RewardedVideo.watched; }
    bool HasAdapter(AdProvider provider) const { return Adapter(provider) != nullptr; }
    bool IsRequestingBanner() const { return m_Banner.requesting; }
    bool IsRequestingInterstitial() const { return m_Interstitial.requesting; }
    bool IsRequestingRewardedVideo() const { return m_RewardedVideo.requesting; }
    bool IsRequestingAppOpenAd() const { return m_AppOpenAd.requesting; }

    // Puts `controller` in the adapter map under `provider` (replacing any there).
    void SetAdController(AdProvider provider, std::unique_ptr<IAdController> controller);

protected:
    void ReleaseMembers() override;

private:
    using Request = void (IAdController::*)(IAdController::LoadedCallback);

    // What the manager keeps for each format: a request under way and the routine making it,
    // then what the format adds (the show state, and the screen held while it is asked to show).
    struct FormatRecord {
        bool requesting = false;
        engine::RoutineHandle request;
    };
    struct BannerRecord : FormatRecord {
        bool showing = false;
    };
    struct InterstitialRecord : FormatRecord {
        ShowInterstitialStates state = ShowInterstitialStates::None;
        engine::HoldToken hold;
    };
    struct AppOpenAdRecord : FormatRecord {
        ShowAOAStates state = ShowAOAStates::None;
        engine::HoldToken hold;
    };
    struct RewardedVideoRecord : FormatRecord {
        bool showing = false;
        WatchRewardedVideoState watched = WatchRewardedVideoState::NONE;  // the outcome reported
        engine::HoldToken hold;
    };
    // The interval rule the interstitial and the app-open ad share: when one last showed (or
    // closed) and how many have been asked to show.
    struct FullScreenPacing {
        double lastShown = 0;
        int shownTimes = 0;
    };

    engine::Routine DoInit();
    engine::Routine DoRequestAds();
    engine::Routine DoRequestBanner(float delayTime);
    engine::Routine DoRequestFormat(FormatRecord& format, const std::vector<AdProvider>& priority, Request request);
    engine::Routine DoResumeAd(Quarn::ScreenType typeOnReturn);
    void HandleShowingAppOpenStates();
    void CreateAdapters(bool googleEnabled);
    bool AnyAdapterInitialized() const;
    void FinishInit();

    void HandleShowingRewardedVideoStates();
    void HandleShowingInterstitialStates();
    void CheckAdsStatusFrequently();
    void HandleShowingBanner();
    void OnAppStateChanged(AppState state);
    void SendNumberedDisplayEvent();

    IAdController* Adapter(AdProvider provider) const;
    // The first network of `priority` with an adapter for which `loaded` holds (any adapter
    // when `loaded` is null); null if none.
    IAdController* FirstLoaded(const std::vector<AdProvider>& priority, bool (IAdController::*loaded)() const,
                               AdProvider* which = nullptr) const;
    bool AnyAdapter(const std::vector<AdProvider>& priority) const;
    const BaseAdUnitSetting* GetAdUnitSettingByProvider(AdProvider provider) const;
    double Now() const;
    static AdHost* Game();
    static bool GameStartingUp();
    // Holds the game's screen type at `type` in `hold` (nothing without a game manager).
    static void HoldScreenType(engine::HoldToken& hold, Quarn::ScreenType type, const char* reason);
    static bool BannersEnabled();
    bool NetworkReachable() const;
    void SubscribeAppState();

    AdServices m_Services;
    std::function<CalendarDate()> m_Today;
    ConsentAnswer m_ConsentAnswer = ConsentAnswer::NotAsked;

    bool m_HasInitialized = false;
    bool m_InitStarted = false;
    bool m_HasAdControllerMap = false;
    // What the manager holds; released when it is destroyed.
    engine::HoldToken m_ConsentTimeHold;  // time stands still while consent is asked
    engine::HoldToken m_ClickedAdHold;    // the player followed an ad
    std::map<AdProvider, std::unique_ptr<IAdController>> m_AdControllers;
    BannerRecord m_Banner;
    InterstitialRecord m_Interstitial;
    AppOpenAdRecord m_AppOpenAd;
    RewardedVideoRecord m_RewardedVideo;
    FullScreenPacing m_FullScreenPacing;
    double _checkedAdsStatusTime = 0;

    int m_AppStateToken = 0;
    IMobileAdsService* m_AppStateSource = nullptr;
    Quarn::CallbackGuard m_Guard;
};

}  // namespace Vantor::Ads
