/*
 * Answers the game's ad and consent requests by way of the page's ad script. Requests go out
 * through the bridge; the script's callbacks come in through OnEvent, wait in a queue and are
 * handled in Pump, as are answers put off with Later, so Pump must keep running for loads to be
 * answered. breaks_ ties each open ad break to its load callback or ad object until AdBreakDone
 * ends it. Interstitials and app-open ads open their break when shown, rewarded videos when
 * loaded.
 */
#include "game/ads/web/H5AdsService.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/ads/AdManager.h"
#include "game/ads/InGameAdReturn.h"
#include "game/foundation/Logger.h"

namespace Vantor::Ads {

using Quarn::Logger;

namespace {

// The service Installed() returns; not owned. Its destructor clears it, so it does not outlive the
// object.
H5AdsService* g_installed = nullptr;

constexpr const char* kSourceName = "H5GamesAds";
// Codes of the failures this service reports itself.
constexpr int kBreakEnded = 1;   // adBreakDone came without an ad
constexpr int kPrerollLate = 2;  // a preroll after another break would be ignored
constexpr int kNoBanners = 3;
constexpr int kNoScript = 4;  // the page's ad script did not load
constexpr const char* kNoScriptMessage = "the ad script did not load";

// One full-screen ad object of a placement; shown at most once.
template <class Base>
class H5Ad : public Base, public std::enable_shared_from_this<H5Ad<Base>> {
public:
    // `rewardBreakId` is the break already open for a rewarded video, or 0 for an ad whose break
    // starts when it is shown.
    H5Ad(H5AdsService& service, std::string type, int rewardBreakId)
        : service_(service), type_(std::move(type)), rewardBreakId_(rewardBreakId) {}

    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    ResponseInfo GetResponseInfo() const override {
        return {std::string(kSourceName) + " " + type_ + " placement", {kSourceName, type_, ""}};
    }
    void Destroy() override {
        destroyed_ = true;
        this->events.Clear();
    }
    // Its break ended before it was shown: it can no longer be.
    void Expire() { shown_ = true; }

protected:
    // A second call does nothing and raises no event. The ad has to be owned by a shared_ptr,
    // since shared_from_this() hands the service a share that keeps it alive through its break.
    void Begin(std::function<void(const Reward&)> onReward) {
        if (!CanShowAd()) return;
        shown_ = true;
        service_.ShowAd(this->shared_from_this(), type_, rewardBreakId_, std::move(onReward));
    }

private:
    H5AdsService& service_;
    std::string type_;
    int rewardBreakId_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd final : public H5Ad<IInterstitialAd> {
public:
    using H5Ad::H5Ad;
    void Show() override { Begin(nullptr); }
};

class AppOpenAd final : public H5Ad<IAppOpenAd> {
public:
    using H5Ad::H5Ad;
    void Show() override { Begin(nullptr); }
};

class RewardedAd final : public H5Ad<IRewardedAd> {
public:
    using H5Ad::H5Ad;
    void Show(std::function<void(const Reward&)> onReward) override { Begin(std::move(onReward)); }
};

// The page shows no banners: every load fails, on the next frame.
class NoBanner final : public IBannerView, public std::enable_shared_from_this<NoBanner> {
public:
    explicit NoBanner(std::function<void(std::function<void()>)> later) : later_(std::move(later)) {}
    void LoadAd(const AdRequest&) override {
        // The step holds the view weakly: a view dropped before the next Pump is not reached, and
        // a destroyed one has no handler left to call.
        later_([weak = weak_from_this()] {
            auto self = weak.lock();
            if (self && self->OnBannerAdLoadFailed)
                self->OnBannerAdLoadFailed({kNoBanners, "the page shows no banners"});
        });
    }
    void Show() override {}
    void Hide() override {}
    void Destroy() override { ClearEvents(); }
    ResponseInfo GetResponseInfo() const override { return {std::string(kSourceName) + " (no banners)", {}}; }

private:
    std::function<void(std::function<void()>)> later_;
};

// Runs a handler of an ad's events from a copy: the handler may clear them.
template <class Handler, class... Args>
void Raise(const Handler& handler, const Args&... args) {
    if (auto copy = handler) copy(args...);
}

}  // namespace

H5AdsService::H5AdsService(IH5AdBridge& bridge) : bridge_(bridge) {}

H5AdsService::~H5AdsService() {
    if (g_installed == this) Install(nullptr);
}

H5AdsService* H5AdsService::Installed() { return g_installed; }

// Publishes the service's bundle to the game, or an empty bundle for null, and returns the service
// installed before.
H5AdsService* H5AdsService::Install(H5AdsService* service) {
    InstallAdServices(service ? service->Services() : AdServices{});
    return std::exchange(g_installed, service);
}

// Nothing is handled here, so a callback that the script makes in the middle of a bridge call
// cannot re-enter the service or the game.
void H5AdsService::OnEvent(int breakId, H5AdEvent event, const std::string& breakStatus) {
    events_.push_back({breakId, event, breakStatus});
}

void H5AdsService::Later(std::function<void()> step) { later_.push_back(std::move(step)); }

void H5AdsService::Pump() {
    // Whatever these steps start waits for the next frame.
    auto events = std::exchange(events_, {});
    auto steps = std::exchange(later_, {});
    for (const Event& event : events) Handle(event);
    for (auto& step : steps) step();
    // Checked after the events and steps, as these may have shown or dropped the preroll the held
    // loads were waiting for.
    if (!heldRewardBreaks_.empty() && !PrerollPending())
        for (int breakId : std::exchange(heldRewardBreaks_, {})) AskRewardBreak(breakId);
}

// True while a loaded app-open ad can still be shown as the page's first break during start-up.
// Rewarded loads wait for it, because asking for their break sets anyBreak_ and would cost the
// preroll its place. preroll_ does not keep the ad alive, so an ad the game lets go of ends the
// wait.
bool H5AdsService::PrerollPending() const {
    const auto preroll = preroll_.lock();
    return preroll && preroll->CanShowAd() && !anyBreak_ && GameStartingUp();
}

void H5AdsService::AskRewardBreak(int breakId) {
    if (!breaks_.count(breakId)) return;
    anyBreak_ = true;
    bridge_.AdBreak(breakId, "reward", "rewarded");
}

// Acts on the first call only. Held loads are dropped from the waiting list so that Pump does not
// ask the script for them; their breaks are still in breaks_ and fail with the rest. The endings
// are queued, so the game hears of them in Pump.
void H5AdsService::ScriptFailed() {
    if (std::exchange(failed_, true)) return;
    Logger::e("[H5Ads] The ad script did not load: no ads from it in this run");
    heldRewardBreaks_.clear();
    // Every break still open ends as the script would end it; the set-up is over.
    std::vector<int> open;
    for (const auto& [breakId, ad] : breaks_) open.push_back(breakId);
    for (int breakId : open) events_.push_back({breakId, H5AdEvent::AdBreakDone, "error"});
    if (auto done = std::exchange(initDone_, nullptr))
        Later([done = std::move(done)] { done({"H5 Games Ads unavailable: the script did not load"}); });
}

// Brings the time hold in line with onScreen_: a scale of 0 while an ad is up, released after.
// Repeated calls without a change do nothing, so holds do not pile up.
void H5AdsService::HoldGame(engine::Time& clock) {
    if (onScreen_ == timeHold_.held()) return;
    if (onScreen_)
        timeHold_ = clock.HoldTimeScale("H5 ad break", 0);
    else
        timeHold_.Release();
}

// Acts on changes alone: the AdBreakDone that follows an AfterAd asks for `false` again and does
// not reach the bridge twice.
void H5AdsService::SetOnScreen(bool onScreen) {
    if (onScreen == onScreen_) return;
    onScreen_ = onScreen;
    bridge_.SetGameSound(!onScreen);
}

// ---------------------------------------------------------------- the script's callbacks

void H5AdsService::Handle(const Event& event) {
    // Ready belongs to no break, so it is taken before the lookup that drops unknown ids.
    if (event.event == H5AdEvent::Ready) {
        if (auto done = std::exchange(initDone_, nullptr)) done({"H5 Games Ads ready"});
        return;
    }
    auto it = breaks_.find(event.breakId);
    if (it == breaks_.end()) return;  // a break the game no longer waits for
    Break& ad = it->second;
    switch (event.event) {
        case H5AdEvent::BeforeAd:
            ad.opened = true;
            SetOnScreen(true);
            if (ad.ad) Raise(ad.ad->events.OnAdFullScreenContentOpened);
            break;
        case H5AdEvent::AfterAd:
            SetOnScreen(false);
            break;
        case H5AdEvent::BeforeReward:
            Offered(event.breakId, ad);
            break;
        // The later of AdViewed and AdDismissed counts; EndBreak reads the flag when it decides on
        // the reward.
        case H5AdEvent::AdViewed:
            ad.viewed = true;
            break;
        case H5AdEvent::AdDismissed:
            ad.viewed = false;
            break;
        case H5AdEvent::AdBreakDone:
            EndBreak(event.breakId, ad, event.breakStatus);
            break;
        case H5AdEvent::Ready:
            break;
    }
}

// beforeReward: the script has a video for the break; the load is answered with it.
void H5AdsService::Offered(int breakId, Break& ad) {
    // Taking the callback out makes the load answer once: a repeated BeforeReward finds none and
    // stops, and EndBreak no longer sees an unanswered load.
    auto done = std::exchange(ad.onRewardedLoad, nullptr);
    if (!done) return;
    auto video = std::make_shared<RewardedAd>(*this, "reward", breakId);
    ad.ad = video;
    // ad.ad is kept as a plain full-screen ad, which has no Expire, so the concrete type is
    // remembered in this closure.
    ad.expire = [weak = std::weak_ptr<RewardedAd>(video)] {
        if (auto expired = weak.lock()) expired->Expire();
    };
    done(video, nullptr);
}

// adBreakDone: the break is over, whatever happened in it.
void H5AdsService::EndBreak(int breakId, Break& ad, const std::string& breakStatus) {
    // The break is moved out and erased before any handler runs. `ad` refers into breaks_ and is
    // dead after the erase, so use `ended` from here on. A second AdBreakDone for the same id is
    // then dropped in Handle.
    Break ended = std::move(ad);
    breaks_.erase(breakId);
    SetOnScreen(false);
    const AdError error{kBreakEnded, "adBreak ended with breakStatus '" + breakStatus + "'"};
    if (ended.onRewardedLoad) {  // no video was offered
        Logger::d("[H5Ads] no rewarded video: " + error.message);
        ended.onRewardedLoad(nullptr, &error);
        return;
    }
    if (!ended.ad) return;
    if (!ended.showAsked) {  // a video loaded and never asked for
        if (ended.expire) ended.expire();
        return;
    }
    ReturnFromInGameAd();  // shown or not, the page never left
    // Without a BeforeAd no ad came up, so the show is reported as failed, not closed.
    if (!ended.opened) {
        Raise(ended.ad->events.OnAdFullScreenContentFailed, error);
        return;
    }
    // The reward needs both the AdViewed event and a final status of "viewed", and comes before
    // the closed event. AdViewed followed by AdDismissed clears the flag, so that break closes
    // unrewarded.
    if (ended.onReward && ended.viewed && breakStatus == "viewed") ended.onReward({1, "reward"});
    Raise(ended.ad->events.OnAdFullScreenContentClosed);
}

// ---------------------------------------------------------------- the game's requests

void H5AdsService::Initialize(std::function<void(const InitializationStatus&)> done) {
    if (failed_) {
        Later([done = std::move(done)] { done({"H5 Games Ads unavailable: the script did not load"}); });
        return;
    }
    // Kept until Ready or ScriptFailed takes it out, whichever comes first, so it runs once.
    initDone_ = std::move(done);
    bridge_.AdConfig(true);
}

void H5AdsService::ShowAd(std::shared_ptr<IFullScreenAd> ad, const std::string& type, int rewardBreakId,
                          std::function<void(const Reward&)> onReward) {
    // A rewarded video plays in the break opened by its load, so that break must still be open and
    // hold this very ad. Otherwise the failure is put off to the next Pump, with the ad captured
    // to keep it alive until then.
    if (rewardBreakId) {
        auto it = breaks_.find(rewardBreakId);
        if (it == breaks_.end() || it->second.ad != ad) {
            Later([ad] {
                Raise(ad->events.OnAdFullScreenContentFailed, AdError{kBreakEnded, "the video's break is over"});
            });
            return;
        }
        it->second.onReward = std::move(onReward);
        it->second.showAsked = true;
        bridge_.ShowReward(rewardBreakId);
        return;
    }
    // Other ads open their break now. Whether the script has anything to show is known only
    // afterwards: a break that ends without BeforeAd reaches the ad as a failed show.
    const int breakId = ++lastBreakId_;
    breaks_[breakId].ad = std::move(ad);
    breaks_[breakId].showAsked = true;
    // From here on LoadAppOpenAd refuses, even if this break shows nothing.
    anyBreak_ = true;
    bridge_.AdBreak(breakId, type, type == "preroll" ? "app_open" : "interstitial");
}

// Answers a load with the missing script's failure on the next frame; false when the script is there.
template <class Ad>
bool FailWithoutScript(bool failed, const std::function<void(std::function<void()>)>& later,
                       IMobileAdsService::LoadCallback<Ad>& done) {
    // `done` is moved from only on the failure path; after false the caller still owns a usable
    // callback.
    if (!failed) return false;
    later([done = std::move(done)] {
        const AdError error{kNoScript, kNoScriptMessage};
        done(nullptr, &error);
    });
    return true;
}

void H5AdsService::LoadInterstitialAd(const std::string&, const AdRequest&, LoadCallback<IInterstitialAd> done) {
    if (FailWithoutScript(
            failed_, [this](std::function<void()> step) { Later(std::move(step)); }, done))
        return;
    // The script is not asked at load time, so the load succeeds whenever the script is there, and
    // a lack of ads shows up in Show.
    auto ad = std::make_shared<InterstitialAd>(*this, "next", 0);
    Later([ad, done = std::move(done)] { done(ad, nullptr); });
}

void H5AdsService::LoadAppOpenAd(const std::string&, const AdRequest&, LoadCallback<IAppOpenAd> done) {
    if (FailWithoutScript(
            failed_, [this](std::function<void()> step) { Later(std::move(step)); }, done))
        return;
    if (anyBreak_) {
        Later([done = std::move(done)] {
            const AdError error{kPrerollLate, "a preroll comes only before the page's first ad"};
            done(nullptr, &error);
        });
        return;
    }
    auto ad = std::make_shared<AppOpenAd>(*this, "preroll", 0);
    // Remembered for PrerollPending, which makes rewarded loads wait while this ad can still be
    // shown.
    preroll_ = ad;
    Later([ad, done = std::move(done)] { done(ad, nullptr); });
}

void H5AdsService::LoadRewardedAd(const std::string&, const AdRequest&, LoadCallback<IRewardedAd> done) {
    if (FailWithoutScript(
            failed_, [this](std::function<void()> step) { Later(std::move(step)); }, done))
        return;
    // The load is answered by its break: BeforeReward brings the video, AdBreakDone without one
    // brings the error. The entry must be in breaks_ before AskRewardBreak, which ignores unknown
    // ids.
    const int breakId = ++lastBreakId_;
    breaks_[breakId].onRewardedLoad = std::move(done);
    if (PrerollPending()) {
        heldRewardBreaks_.push_back(breakId);
        return;
    }
    AskRewardBreak(breakId);
}

std::shared_ptr<IBannerView> H5AdsService::CreateBannerView(const std::string&, AdSize, AdPosition) {
    return std::make_shared<NoBanner>([this](std::function<void()> step) { Later(std::move(step)); });
}

int H5AdsService::AddAppStateListener(std::function<void(AppState)> listener) {
    return appState_.Add(std::move(listener));
}

void H5AdsService::RemoveAppStateListener(int token) { appState_.Remove(token); }

// Consent is not gathered here: this step and the form step below both report success on the next
// Pump and leave the parameters unused.
void H5AdsService::Update(const ConsentRequestParameters&, Done done) {
    Later([done = std::move(done)] { done(std::nullopt); });
}

void H5AdsService::LoadAndShowConsentFormIfRequired(Done done) {
    Later([done = std::move(done)] { done(std::nullopt); });
}

}  // namespace Vantor::Ads
