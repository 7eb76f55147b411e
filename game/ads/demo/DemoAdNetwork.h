// DemoAdNetwork is the local demo ad network: one object playing every outside ad service the
// ad layer knows (the Google-style mobile ads service and its consent service, the mediation
// network and the header-bidding service), so every rule of the ad layer runs for real on the
// desktop and headless. Loads are answered after the settings' latency, filled by the settings'
// fill rate from a seeded random source, and the first loads of a format may fail on purpose.
// A shown ad is an overlay (DemoAdOverlay) that DemoAdScreen draws: an interstitial or app-open
// ad whose close button appears after kCloseDelaySeconds, or a rewarded video that earns its
// reward after kRewardSeconds and can be skipped. Impressions carry revenue 0, reported the way
// the real networks report them (paid events, impression data).
//
// The app owns the network for the run and installs it (Install); the game scene's builder
// hands its services to the ad manager and builds the screen that draws it. Time moves only
// through Advance, which the screen calls every frame with the frame's real seconds, so the
// network keeps the fixed clock of headless runs. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ads/demo/DemoAdSettings.h"
#include "game/ads/services/AdServices.h"

namespace Vantor::Ads {

// The full-screen ad on screen now.
struct DemoAdOverlay {
    DemoFormat format = DemoFormat::Interstitial;
    bool mediation = false;  // shown by the mediation service, else by the Google-style one
    float seconds = 0;       // real seconds on screen
    bool rewardEarned = false;
    std::shared_ptr<IFullScreenAd> googleAd;
    std::function<void(const Reward&)> onReward;  // Google-style rewarded ads

    bool closeShown() const;
    // Whole seconds left of a rewarded video's countdown, or of the wait for the close button.
    int secondsLeft() const;
};

class DemoAdNetwork final : public IMobileAdsService,
                            public IUserConsentService,
                            public IMediationService,
                            public IHeaderBiddingService {
public:
    static constexpr float kCloseDelaySeconds = 3;
    static constexpr float kRewardSeconds = 5;
    // Frame steps add up in floats: a moment this close to its time has come.
    static constexpr float kClockSlack = 1e-3f;

    DemoAdNetwork(DemoAdSettings settings, uint64_t seed);
    ~DemoAdNetwork() override;
    DemoAdNetwork(const DemoAdNetwork&) = delete;
    DemoAdNetwork& operator=(const DemoAdNetwork&) = delete;

    // The network in force for the run, or null (an ad-free run). Install also installs its
    // services for the ad manager (none for null) and returns the previous network.
    static DemoAdNetwork* Installed();
    static DemoAdNetwork* Install(DemoAdNetwork* network);

    // Every service this network plays, for the ad manager.
    AdServices Services();

    // Moves the network's time on: loads answer, overlays count down.
    void Advance(float realSeconds);
    // Forgets loads in flight and the overlay without a word: the scene they were for is gone.
    void Detach();

    // --- the player's side of a shown ad (the overlay's buttons, the automation) ---
    const DemoAdOverlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
    // Closes an interstitial or app-open ad whose close button is up, or a rewarded video whose
    // reward is earned; false (nothing done) otherwise.
    bool Close();
    // Leaves a rewarded video before its end, without the reward; false when none is playing.
    bool Skip();
    // Watches a rewarded video to its end at once: the reward, then it closes; false when none.
    bool Finish();

    // --- consent ---
    // Whether the consent form waits for the player's answer.
    bool ConsentFormWanted() const { return bool(consentDone_); }
    // The player's answer (stored by the consent screen): the form is done.
    void ConsentAnswered();

    // Whether a loaded banner is on screen (either service's).
    bool BannerShown() const;

    // IMobileAdsService
    void Initialize(std::function<void(const InitializationStatus&)> done) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            LoadCallback<IInterstitialAd> done) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request, LoadCallback<IRewardedAd> done) override;
    void LoadAppOpenAd(const std::string& unitId, const AdRequest& request, LoadCallback<IAppOpenAd> done) override;
    int AddAppStateListener(std::function<void(AppState)> listener) override;
    void RemoveAppStateListener(int token) override;

    // IUserConsentService: the answer lives in the preference store ("prefs_ads_consent").
    void Update(const ConsentRequestParameters& parameters, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    bool CanRequestAds() const override;

    // IMediationService
    void AddListener(IMediationListener* listener) override;
    void RemoveListener(IMediationListener* listener) override;
    void SetConsent(bool consent) override { mediationConsent_ = consent; }
    void SetMetaData(const std::string& key, const std::string& value) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey, std::function<void()> done) override;
    void OnApplicationPause(bool isPaused) override;
    void SetNetworkData(const std::string& networkKey, const std::string& data) override;
    void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return mediationInterstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return mediationRewardedReady_; }
    void ShowRewardedVideo() override;

    // IHeaderBiddingService: every bid is answered on the next frame with an empty document.
    void Initialize(const std::string& appKey) override;
    void SetUseGeoLocation(bool) override {}
    void SetMraidPolicy(MraidPolicy) override {}
    void SetMraidSupportedVersions(const std::vector<std::string>&) override {}
    void SetMediationName(const std::string&) override {}
    std::string MediationNetworkKey() const override { return "DemoBids"; }
    void RequestBanner(int width, int height, const std::string& slotId, OnBid onBid, OnFail onFail) override;
    void RequestInterstitial(const std::string& slotId, OnBid onBid, OnFail onFail) override;
    void RequestVideo(int width, int height, const std::string& slotId, OnBid onBid, OnFail onFail) override;

    // A Google-style ad object asks to be shown (it has checked that it still may be).
    void ShowGoogleAd(std::shared_ptr<IFullScreenAd> ad, DemoFormat format,
                      std::function<void(const Reward&)> onReward);
    // After the format's latency, `answer` is told whether the load was filled (null) or why not.
    void StartLoad(DemoFormat format, std::function<void(const AdError* error)> answer);

    class BannerView;

private:
    struct Pending {
        float secondsLeft;
        std::function<void()> answer;
    };

    std::optional<AdError> DrawOutcome(DemoFormat format);
    void After(float seconds, std::function<void()> answer);
    bool StartOverlay(DemoAdOverlay overlay);
    // Puts the mediation network's `format` on screen when `ready` (then no longer ready).
    bool StartMediationOverlay(DemoFormat format, bool& ready);
    // Every impression's record goes to the listeners, with revenue 0.
    void ReportImpression(DemoFormat format, const char* placement);
    void EarnReward();
    void EndOverlay();
    void LoadMediationRewarded();
    template <class Fn>
    void TellListeners(Fn fn);

    DemoAdSettings settings_;
    engine::Random random_;
    std::array<int, kDemoFormatCount> loadsAsked_{};
    std::vector<Pending> pending_;
    std::optional<DemoAdOverlay> overlay_;
    std::vector<IMediationListener*> listeners_;
    AppStateNotifier appState_;
    Done consentDone_;
    std::vector<std::weak_ptr<BannerView>> bannerViews_;
    bool mediationConsent_ = false;
    bool mediationInitialised_ = false;
    bool mediationBannerLoaded_ = false;
    bool mediationBannerShown_ = false;
    bool mediationInterstitialReady_ = false;
    bool mediationRewardedReady_ = false;
    bool mediationRewardedLoading_ = false;
};

}  // namespace Vantor::Ads
