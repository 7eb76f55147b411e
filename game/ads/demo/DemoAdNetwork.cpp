/*
 * Stands in for the ad services with one local object that answers Google-style ads, mediation,
 * consent and header bidding. A load goes through StartLoad, which decides its outcome at once and
 * queues the answer; Advance counts the queue down and runs what is due, so without Advance no
 * load finishes. Full-screen ads of both kinds share a single overlay, whose time Advance also
 * counts, until Close, Skip or Finish ends it. The overlay's `mediation` flag decides whether
 * rewards and closing are told to the ad's own handlers or to the mediation listeners.
 */
#include "game/ads/demo/DemoAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/ads/AdManager.h"
#include "game/ads/InGameAdReturn.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"

namespace Vantor::Ads {

using Quarn::Logger;
using Quarn::PrefsUtils;

namespace {

// Not owned. Install replaces it, and the destructor clears it if it still points at the network
// being destroyed.
DemoAdNetwork* g_installed = nullptr;

// A rewarded video that could not load is asked for again after this long.
constexpr float kRewardedRetrySeconds = 10;
constexpr const char* kNetworkName = "DemoNetwork";
constexpr const char* kCreativeName = "Quarn house ad";

ResponseInfo DemoResponse(DemoFormat format) {
    return {std::string("Demo ") + DemoFormatName(format) + " from the local demo network",
            {kNetworkName, kCreativeName, std::string("demo-") + DemoFormatName(format)}};
}

MediationAdInfo DemoAdInfo() { return {kNetworkName, kCreativeName, 0.0}; }

// The format names the mediation network reports in its impression records.
const char* MediationUnitName(DemoFormat format) {
    switch (format) {
        case DemoFormat::Banner:
            return "banner";
        case DemoFormat::Interstitial:
            return "interstitial";
        case DemoFormat::Rewarded:
            return "rewarded_video";
        case DemoFormat::AppOpen:
            return "app_open";
    }
    // Reached only by a value outside the enum.
    return "banner";
}

template <class Fn, class... Args>
void Raise(const Fn& handler, Args&&... args) {
    // Calls a copy, so a handler may clear or replace its own event, or end the overlay holding
    // it, without destroying the function that is running. An empty handler is skipped.
    if (Fn copy = handler) copy(std::forward<Args>(args)...);
}

// A Google-style full-screen ad: shown once, then spent.
template <class Base>
class FullScreenAd : public Base, public std::enable_shared_from_this<FullScreenAd<Base>> {
public:
    // The network is held by reference and has to outlive the ads it hands out.
    FullScreenAd(DemoAdNetwork& network, DemoFormat format) : network_(network), format_(format) {}
    bool CanShowAd() const override { return !spent_; }
    ResponseInfo GetResponseInfo() const override { return DemoResponse(format_); }
    // Silences the ad's events and blocks a later Show, but does not take a running ad off the
    // screen. A reward callback already given to Show still runs, because the overlay holds it.
    void Destroy() override {
        spent_ = true;
        this->events.Clear();
    }

protected:
    void ShowWith(std::function<void(const Reward&)> onReward) {
        if (spent_) {
            Raise(this->events.OnAdFullScreenContentFailed, AdError{1, "The ad was already shown"});
            return;
        }
        // Set before the network is asked, so a handler cannot show the ad a second time. An ad
        // refused because another is on screen is spent as well; the caller has to load a new one.
        spent_ = true;
        // The overlay shares ownership, so the ad lives until it closes even if the caller lets go
        // of it. This needs an ad made as a shared_ptr, as LoadGoogleAd does.
        network_.ShowGoogleAd(this->shared_from_this(), format_, std::move(onReward));
    }

private:
    DemoAdNetwork& network_;
    DemoFormat format_;
    bool spent_ = false;
};

class InterstitialAd final : public FullScreenAd<IInterstitialAd> {
public:
    using FullScreenAd::FullScreenAd;
    // There is no reward to give; Raise skips the empty callback.
    void Show() override { ShowWith(nullptr); }
};

class RewardedAd final : public FullScreenAd<IRewardedAd> {
public:
    using FullScreenAd::FullScreenAd;
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        ShowWith(std::move(onUserEarnedReward));
    }
};

class AppOpenAd final : public FullScreenAd<IAppOpenAd> {
public:
    using FullScreenAd::FullScreenAd;
    void Show() override { ShowWith(nullptr); }
};

// Loads `Ad` for the Google-style service and hands it (or the error) to `done`.
template <class Ad, class Base>
void LoadGoogleAd(DemoAdNetwork& network, DemoFormat format, IMobileAdsService::LoadCallback<Base> done) {
    // The ad is created when the answer comes, not when asked. `done` gets either an ad and a null
    // error, or a null ad and the error.
    network.StartLoad(format, [&network, format, done = std::move(done)](const AdError* error) {
        if (error) {
            done(nullptr, error);
            return;
        }
        done(std::make_shared<Ad>(network, format), nullptr);
    });
}

}  // namespace

// A Google-style banner view: visible once loaded, as the network's own views are, until hidden.
class DemoAdNetwork::BannerView final : public IBannerView, public std::enable_shared_from_this<BannerView> {
public:
    explicit BannerView(DemoAdNetwork& network) : network_(network) {}

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        // A reload takes the old banner off the screen until the new answer arrives.
        loaded_ = false;
        // A weak pointer, so a queued answer does not keep a dropped view alive. A view released
        // or destroyed while loading hears nothing, and the lock keeps a living one in place while
        // its handlers run.
        std::weak_ptr<BannerView> self = weak_from_this();
        network_.StartLoad(DemoFormat::Banner, [self](const AdError* error) {
            auto view = self.lock();
            if (!view || view->destroyed_) return;
            view->loaded_ = !error;
            if (error) {
                Raise(view->OnBannerAdLoadFailed, *error);
                return;
            }
            // Each successful load may report one payment. Show comes after the loaded handler, so
            // listeners hear of the load before the payment, and a Hide made earlier is
            // overridden.
            view->paid_ = false;
            Raise(view->OnBannerAdLoaded);
            view->Show();
        });
    }
    void Show() override {
        if (destroyed_) return;
        visible_ = true;
        // Showing before the load has finished just records the wish. Once loaded, the first Show
        // reports the payment; hiding and showing again does not repeat it.
        if (loaded_ && !std::exchange(paid_, true)) Raise(OnAdPaid, AdValue{0, "USD"});
    }
    void Hide() override { visible_ = false; }
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
        ClearEvents();
    }
    ResponseInfo GetResponseInfo() const override { return DemoResponse(DemoFormat::Banner); }
    bool shown() const { return !destroyed_ && loaded_ && visible_; }

private:
    DemoAdNetwork& network_;
    bool loaded_ = false, visible_ = true, destroyed_ = false, paid_ = false;
};

// --- the overlay ---

bool DemoAdOverlay::closeShown() const {
    // A rewarded video can be closed once its reward is earned, other formats after a delay. The
    // slack absorbs rounding in the summed frame times, which could otherwise cost one more frame.
    return format == DemoFormat::Rewarded ? rewardEarned
                                          : seconds >= DemoAdNetwork::kCloseDelaySeconds - DemoAdNetwork::kClockSlack;
}

int DemoAdOverlay::secondsLeft() const {
    const float end =
        format == DemoFormat::Rewarded ? DemoAdNetwork::kRewardSeconds : DemoAdNetwork::kCloseDelaySeconds;
    // Rounded up, so a countdown reads 1 through its last second and reaches 0 at the same
    // slack-adjusted moment that closeShown and Advance test for.
    return std::max(0, int(std::ceil(end - seconds - DemoAdNetwork::kClockSlack)));
}

// --- the network ---

DemoAdNetwork::DemoAdNetwork(DemoAdSettings settings, uint64_t seed) : settings_(settings), random_(seed) {}

DemoAdNetwork::~DemoAdNetwork() {
    // A network that has been replaced must not uninstall its successor.
    if (g_installed == this) Install(nullptr);
}

DemoAdNetwork* DemoAdNetwork::Installed() { return g_installed; }

// Returns the network installed before, so a caller can put it back. Null installs an empty set of
// services. The old network keeps its queue and overlay; Detach is what clears those.
DemoAdNetwork* DemoAdNetwork::Install(DemoAdNetwork* network) {
    InstallAdServices(network ? network->Services() : AdServices{});
    return std::exchange(g_installed, network);
}

AdServices DemoAdNetwork::Services() {
    // The same object fills four roles, one interface each. These pointers lead into this network,
    // so they must not stay installed after it is gone.
    AdServices services{this, this, this, this};
    services.appState = &appState_;
    return services;
}

void DemoAdNetwork::Advance(float realSeconds) {
    if (overlay_) {
        overlay_->seconds += realSeconds;
        // The reward is earned once, by time watched. Its handlers may end the overlay, so nothing
        // below touches it again.
        if (overlay_->format == DemoFormat::Rewarded && !overlay_->rewardEarned &&
            overlay_->seconds >= kRewardSeconds - kClockSlack)
            EarnReward();
    }
    // Answers may start new loads: take the due ones out first.
    std::vector<std::function<void()>> due;
    // Due answers run in the order they were asked for, even if a later one had less time left. A
    // load started by an answer waits for the next Advance, whatever its delay.
    for (Pending& p : pending_) {
        p.secondsLeft -= realSeconds;
        if (p.secondsLeft <= kClockSlack) due.push_back(std::move(p.answer));
    }
    // The same test as in the loop above, so exactly the entries whose answers were moved out are
    // removed.
    std::erase_if(pending_, [](const Pending& p) { return p.secondsLeft <= kClockSlack; });
    for (auto& answer : due) answer();
}

// Drops everything silently: pending loads are never answered and an ad on screen goes without a
// closed event. The load counters and the random sequence carry on, and mediation needs Init again
// before it loads rewarded videos.
void DemoAdNetwork::Detach() {
    pending_.clear();
    overlay_.reset();
    consentDone_ = nullptr;
    bannerViews_.clear();
    listeners_.clear();
    appState_.Clear();
    mediationInitialised_ = mediationBannerLoaded_ = mediationBannerShown_ = false;
    mediationInterstitialReady_ = mediationRewardedReady_ = mediationRewardedLoading_ = false;
}

void DemoAdNetwork::After(float seconds, std::function<void()> answer) {
    // Queued even for zero seconds, so an answer never arrives inside the call that asked for it.
    pending_.push_back({seconds, std::move(answer)});
}

std::optional<AdError> DemoAdNetwork::DrawOutcome(DemoFormat format) {
    const DemoFormatSettings& s = settings_.Of(format);
    // Counted per format, with Google-style and mediation loads sharing the count. With failFirst
    // = 2, loads 0 and 1 fail as "1 of 2" and "2 of 2", and the third goes on to the fill rate.
    const int asked = loadsAsked_[size_t(format)]++;
    if (asked < s.failFirst)
        return AdError{0, "Injected failure " + std::to_string(asked + 1) + " of " + std::to_string(s.failFirst)};
    // With a fill rate of 0.6, a draw of 0.7 fails and 0.5 loads. At 1 or above no number is
    // drawn, so the random sequence does not move.
    if (s.fillRate < 1 && double(random_.Value()) >= s.fillRate) return AdError{3, "No fill"};
    return std::nullopt;
}

void DemoAdNetwork::StartLoad(DemoFormat format, std::function<void(const AdError* error)> answer) {
    // Drawn when asked, so the outcome of each load does not depend on when others answer.
    std::optional<AdError> outcome = DrawOutcome(format);
    After(float(settings_.Of(format).loadSeconds), [format, outcome, answer = std::move(answer)] {
        Logger::d({"[DemoAds]", DemoFormatName(format), outcome ? "load failed: " + outcome->message : "loaded"});
        // The error points into this closure and is valid during the call alone; a receiver that
        // needs it later has to copy it. Null means success.
        answer(outcome ? &*outcome : nullptr);
    });
}

bool DemoAdNetwork::StartOverlay(DemoAdOverlay overlay) {
    // One full-screen ad at a time, whichever service it came from; the one on screen is left as
    // it was.
    if (overlay_) return false;
    Logger::d({"[DemoAds] Showing", DemoFormatName(overlay.format)});
    overlay_ = std::move(overlay);
    return true;
}

void DemoAdNetwork::ShowGoogleAd(std::shared_ptr<IFullScreenAd> ad, DemoFormat format,
                                 std::function<void(const Reward&)> onReward) {
    DemoAdOverlay overlay;
    overlay.format = format;
    overlay.googleAd = ad;
    overlay.onReward = std::move(onReward);
    if (!StartOverlay(std::move(overlay))) {
        Raise(ad->events.OnAdFullScreenContentFailed, AdError{2, "Another ad is on screen"});
        return;
    }
    // Raised once the overlay is in place, so a handler that looks at the network finds the ad on
    // screen.
    Raise(ad->events.OnAdFullScreenContentOpened);
    Raise(ad->events.OnAdPaid, AdValue{0, "USD"});
}

void DemoAdNetwork::EarnReward() {
    // Set before anyone is told, so a handler can already close the ad and the reward is not given
    // twice. The caller makes sure there is an overlay.
    overlay_->rewardEarned = true;
    Logger::d("[DemoAds] Reward earned");
    if (!overlay_->mediation) {
        Raise(overlay_->onReward, Reward{1, "Reward"});
        return;
    }
    const MediationAdInfo info = DemoAdInfo();
    TellListeners([&](IMediationListener& l) { l.OnRewardedVideoAdRewarded({"Reward", 1}, info); });
}

void DemoAdNetwork::EndOverlay() {
    // Taken out before the handlers run, so a closed handler can show another ad at once. The
    // local copy keeps the Google-style ad alive until it has been told.
    DemoAdOverlay ended = std::move(*overlay_);
    overlay_.reset();
    Logger::d({"[DemoAds] Closed", DemoFormatName(ended.format), ended.rewardEarned ? "with its reward" : ""});
    ReturnFromInGameAd();
    if (!ended.mediation) {
        Raise(ended.googleAd->events.OnAdFullScreenContentClosed);
        return;
    }
    const MediationAdInfo info = DemoAdInfo();
    if (ended.format == DemoFormat::Rewarded) {
        TellListeners([&](IMediationListener& l) { l.OnRewardedVideoAdClosed(info); });
        // Mediation fetches the next rewarded video by itself; an interstitial has to be asked for
        // with LoadInterstitial.
        LoadMediationRewarded();
    } else {
        TellListeners([&](IMediationListener& l) { l.OnInterstitialAdClosed(info); });
    }
}

bool DemoAdNetwork::Close() {
    if (!overlay_ || !overlay_->closeShown()) return false;
    EndOverlay();
    return true;
}

// Leaves a rewarded video before its reward: the closed event follows with no reward event before
// it.
bool DemoAdNetwork::Skip() {
    if (!overlay_ || overlay_->format != DemoFormat::Rewarded || overlay_->rewardEarned) return false;
    EndOverlay();
    return true;
}

// Ends a rewarded video with its reward, without waiting for the time to pass.
bool DemoAdNetwork::Finish() {
    if (!overlay_ || overlay_->format != DemoFormat::Rewarded) return false;
    if (!overlay_->rewardEarned) EarnReward();
    // Checked again because a reward handler may have closed the ad already.
    if (overlay_) EndOverlay();
    return true;
}

bool DemoAdNetwork::BannerShown() const {
    if (mediationBannerLoaded_ && mediationBannerShown_) return true;
    return std::any_of(bannerViews_.begin(), bannerViews_.end(), [](const std::weak_ptr<BannerView>& v) {
        auto view = v.lock();
        return view && view->shown();
    });
}

// --- Google-style service ---

void DemoAdNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
    After(0, [done = std::move(done)] { done(InitializationStatus{"The local demo network is ready"}); });
}

std::shared_ptr<IBannerView> DemoAdNetwork::CreateBannerView(const std::string&, AdSize, AdPosition) {
    auto view = std::make_shared<BannerView>(*this);
    // Views belong to the caller and are held weakly here; the entries of released ones are
    // cleared out whenever a new view is made.
    std::erase_if(bannerViews_, [](const std::weak_ptr<BannerView>& v) { return v.expired(); });
    bannerViews_.push_back(view);
    return view;
}

void DemoAdNetwork::LoadInterstitialAd(const std::string&, const AdRequest&, LoadCallback<IInterstitialAd> done) {
    LoadGoogleAd<InterstitialAd>(*this, DemoFormat::Interstitial, std::move(done));
}

void DemoAdNetwork::LoadRewardedAd(const std::string&, const AdRequest&, LoadCallback<IRewardedAd> done) {
    LoadGoogleAd<RewardedAd>(*this, DemoFormat::Rewarded, std::move(done));
}

void DemoAdNetwork::LoadAppOpenAd(const std::string&, const AdRequest&, LoadCallback<IAppOpenAd> done) {
    LoadGoogleAd<AppOpenAd>(*this, DemoFormat::AppOpen, std::move(done));
}

int DemoAdNetwork::AddAppStateListener(std::function<void(AppState)> listener) {
    return appState_.Add(std::move(listener));
}

void DemoAdNetwork::RemoveAppStateListener(int token) { appState_.Remove(token); }

// --- consent ---

void DemoAdNetwork::Update(const ConsentRequestParameters&, Done done) { done(std::nullopt); }

void DemoAdNetwork::LoadAndShowConsentFormIfRequired(Done done) {
    // Tests that an answer exists, not what it was, so a player who said no is not asked again.
    if (PrefsUtils::HasKey(Quarn::Consts::PREFS_ADS_CONSENT)) {
        done(std::nullopt);
        return;
    }
    // Held until ConsentAnswered; the caller waits as long as the form is open.
    consentDone_ = std::move(done);
}

void DemoAdNetwork::ConsentAnswered() {
    // Cleared before the call, so a second answer does nothing. The choice is not stored here:
    // CanRequestAds reads it from the prefs, so it has to be written first if `done` is to see it.
    if (Done done = std::exchange(consentDone_, nullptr)) done(std::nullopt);
}

bool DemoAdNetwork::CanRequestAds() const { return PrefsUtils::GetBool(Quarn::Consts::PREFS_ADS_CONSENT, false); }

// --- mediation ---

template <class Fn>
void DemoAdNetwork::TellListeners(Fn fn) {
    // A listener may remove itself while told.
    const std::vector<IMediationListener*> listeners = listeners_;
    // Walks a copy, since handlers may change the list. The lookup skips a listener removed by an
    // earlier one, and a listener added meanwhile waits for the next event.
    for (IMediationListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

// Adding twice has no effect, so a listener hears an event once. The pointer is not owned: a
// listener has to remove itself before it is destroyed.
void DemoAdNetwork::AddListener(IMediationListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void DemoAdNetwork::RemoveListener(IMediationListener* listener) { std::erase(listeners_, listener); }

void DemoAdNetwork::SetMetaData(const std::string& key, const std::string& value) {
    Logger::d({"[DemoAds] Metadata", key, "=", value});
}

void DemoAdNetwork::ValidateIntegration() {
    Logger::d("[DemoAds] Integration: the local demo network, nothing to check");
}

void DemoAdNetwork::Init(const std::string&, std::function<void()> done) {
    After(0, [this, done = std::move(done)] {
        // Has to be set before LoadMediationRewarded, which does nothing until then. The first
        // rewarded video is loaded without being asked for.
        mediationInitialised_ = true;
        done();
        LoadMediationRewarded();
    });
}

void DemoAdNetwork::OnApplicationPause(bool) {}

void DemoAdNetwork::SetNetworkData(const std::string&, const std::string&) {}

void DemoAdNetwork::LoadBanner(MediationBannerSize, MediationBannerPosition) {
    mediationBannerLoaded_ = false;
    StartLoad(DemoFormat::Banner, [this](const AdError* error) {
        if (error) {
            TellListeners([&](IMediationListener& l) { l.OnBannerAdLoadFailed({error->code, error->message}); });
            return;
        }
        mediationBannerLoaded_ = true;
        const MediationAdInfo info = DemoAdInfo();
        TellListeners([&](IMediationListener& l) { l.OnBannerAdLoaded(info); });
        DisplayBanner();
    });
}

void DemoAdNetwork::DisplayBanner() {
    // An impression counts when the banner goes from hidden to shown, so hiding and displaying
    // again reports another, while a reload under a banner still marked shown does not. The order
    // matters: without a loaded banner the flag stays untouched.
    if (!mediationBannerLoaded_ || std::exchange(mediationBannerShown_, true)) return;
    ReportImpression(DemoFormat::Banner, "DefaultBanner");
}

void DemoAdNetwork::HideBanner() { mediationBannerShown_ = false; }

void DemoAdNetwork::LoadInterstitial() {
    StartLoad(DemoFormat::Interstitial, [this](const AdError* error) {
        // The latest answer wins: a failed reload also withdraws an interstitial that was ready
        // before.
        mediationInterstitialReady_ = !error;
        if (error) {
            TellListeners([&](IMediationListener& l) { l.OnInterstitialAdLoadFailed({error->code, error->message}); });
            return;
        }
        const MediationAdInfo info = DemoAdInfo();
        TellListeners([&](IMediationListener& l) { l.OnInterstitialAdReady(info); });
    });
}

// `ready` is the format's own flag, used up only if the overlay starts. An ad refused because
// another is on screen stays ready, unlike a Google-style one.
bool DemoAdNetwork::StartMediationOverlay(DemoFormat format, bool& ready) {
    DemoAdOverlay overlay;
    overlay.format = format;
    overlay.mediation = true;
    if (!ready || !StartOverlay(std::move(overlay))) return false;
    ready = false;
    return true;
}

void DemoAdNetwork::ReportImpression(DemoFormat format, const char* placement) {
    const ImpressionData data{kNetworkName, MediationUnitName(format), kCreativeName, placement, 0.0};
    // The record lives on the stack; a listener has to copy what it keeps.
    TellListeners([&](IMediationListener& l) { l.OnImpressionDataReady(&data); });
}

void DemoAdNetwork::ShowInterstitial() {
    const MediationAdInfo info = DemoAdInfo();
    // Having nothing loaded and finding another ad on screen end in the same error.
    if (!StartMediationOverlay(DemoFormat::Interstitial, mediationInterstitialReady_)) {
        TellListeners([&](IMediationListener& l) { l.OnInterstitialAdShowFailed({509, "No ads to show"}, info); });
        return;
    }
    TellListeners([&](IMediationListener& l) { l.OnInterstitialAdOpened(info); });
    TellListeners([&](IMediationListener& l) { l.OnInterstitialAdShowSucceeded(info); });
    ReportImpression(DemoFormat::Interstitial, "DefaultInterstitial");
}

void DemoAdNetwork::LoadMediationRewarded() {
    // Init, a closed video and the retry timer all lead here; the checks keep them from starting
    // two loads at once or replacing a video that is ready.
    if (!mediationInitialised_ || mediationRewardedReady_ || mediationRewardedLoading_) return;
    mediationRewardedLoading_ = true;
    StartLoad(DemoFormat::Rewarded, [this](const AdError* error) {
        mediationRewardedLoading_ = false;
        mediationRewardedReady_ = !error;
        if (error) {
            TellListeners([](IMediationListener& l) { l.OnRewardedVideoUnavailable(); });
            // Failures repeat this until a video loads or Detach empties the queue.
            After(kRewardedRetrySeconds, [this] { LoadMediationRewarded(); });
            return;
        }
        const MediationAdInfo info = DemoAdInfo();
        TellListeners([&](IMediationListener& l) { l.OnRewardedVideoAvailable(info); });
    });
}

void DemoAdNetwork::ShowRewardedVideo() {
    const MediationAdInfo info = DemoAdInfo();
    if (!StartMediationOverlay(DemoFormat::Rewarded, mediationRewardedReady_)) {
        TellListeners([&](IMediationListener& l) { l.OnRewardedVideoAdShowFailed({509, "No ads to show"}, info); });
        return;
    }
    TellListeners([&](IMediationListener& l) { l.OnRewardedVideoAdOpened(info); });
    ReportImpression(DemoFormat::Rewarded, "DefaultRewardedVideo");
}

// --- header bidding ---

void DemoAdNetwork::Initialize(const std::string&) { Logger::d("[DemoAds] Header bidding ready"); }

// Every bid request succeeds with the same empty data on a later Advance; the sizes, the slot and
// the failure callback go unused. SetNetworkData ignores what it is given, so bids do not
// influence loads.
void DemoAdNetwork::RequestBanner(int, int, const std::string&, OnBid onBid, OnFail) {
    After(0, [onBid = std::move(onBid)] { onBid(BidResponse{"{}"}); });
}

void DemoAdNetwork::RequestInterstitial(const std::string&, OnBid onBid, OnFail) {
    After(0, [onBid = std::move(onBid)] { onBid(BidResponse{"{}"}); });
}

void DemoAdNetwork::RequestVideo(int, int, const std::string&, OnBid onBid, OnFail) {
    After(0, [onBid = std::move(onBid)] { onBid(BidResponse{"{}"}); });
}

}  // namespace Vantor::Ads
