/*
 * Requests for the three full-screen formats share one path: store the callback, let Reuse answer
 * with an ad that can still be shown, or start a load whose answer goes through Accept into the
 * format's slot. Handlers are then put on the ad object and pass its events to the manager. The
 * banner is a longer-lived view that loads itself and answers through its own handlers. A rewarded
 * ad leaves its slot when it closes or fails to show, while interstitial and app-open ads stay
 * until a later request replaces them. The handlers capture this, so Dispose has to detach them
 * before the adapter goes.
 */
#include "game/ads/Admob.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdText.h"
#include "game/foundation/Logger.h"
#include "game/services/AnalyticsHelper.h"

namespace Vantor::Ads {

using Quarn::Logger;
using Vantor::Analytics::AnalyticsHelper;

namespace {
// The attribution service's code for the Google network's revenue.
constexpr int kGoogleMediationCode = 1;
constexpr double kMicros = 1'000'000.0;
}  // namespace

void Admob::Log(std::string_view message) const { Logger::d({ProviderToString(AdProvider::Admob), message}); }

// The stored callback is not cleared after the call, so a later answer for the same format, such
// as a banner view loading again, runs it once more. An empty callback is skipped.
void Admob::Complete(const LoadedCallback& callback, bool loaded) {
    if (!callback) return;
    LoadedCallback call = callback;  // it may be replaced while it runs
    call(loaded);
}

// The line is logged first, so the log shows the cause before anything the callback starts in
// response.
void Admob::Fail(LoadedCallback& callback, const std::string& line) {
    Log(line);
    Complete(callback, false);
}

// The pointer comes by value: a caller that moves its slot in has an empty slot before Destroy
// runs. The handlers go first so that an event raised by Destroy finds none of them.
void Admob::Drop(std::shared_ptr<IFullScreenAd> ad) {
    if (!ad) return;
    ad->events.Clear();
    ad->Destroy();
}

// Moving the slot in empties it, so the format reads as not loaded from here on even though the
// object stays alive in m_Retired.
void Admob::Retire(std::shared_ptr<IFullScreenAd> ad) {
    if (ad) m_Retired.push_back(std::move(ad));
}

// Handlers are cleared before the references go, because something else may still hold the ad
// object and raise events on it.
void Admob::DropRetired() {
    for (auto& ad : m_Retired) ad->events.Clear();
    m_Retired.clear();
}

// Runs at the start of each full-screen request, whatever the format, so it also releases ads
// retired by another one. A held ad that can no longer be shown is destroyed and false tells the
// caller to load; on true the callback has been answered and the caller just returns.
template <class Ad>
bool Admob::Reuse(std::shared_ptr<Ad>& ad, const LoadedCallback& callback) {
    DropRetired();
    if (!ad) return false;
    if (ad->CanShowAd()) {
        Complete(callback, true);
        return true;
    }
    // The move leaves the caller's slot null, so the format reads as not loaded until the new load
    // is answered.
    Drop(std::move(ad));
    return false;
}

// Success is not passed to the callback here: the caller does that, which lets the app-open path
// tell the manager first. Failure is fully handled, so on false the caller only returns.
template <class Ad>
bool Admob::Accept(const LoadLines& lines, LoadedCallback& callback, std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> ad,
                   const AdError* error) {
    // An error counts as a failure even if an ad came with it. With an error its message ends the
    // log line; with neither ad nor error the format's own text does.
    if (error || !ad) {
        Fail(callback, std::string(lines.failure) + (error ? error->message : std::string(lines.neither)));
        return false;
    }
    engine::Log::Info(lines.response + ad->GetResponseInfo().text);
    // Reuse emptied the slot before the load, so it is filled here only when loads overlapped:
    // after two requests in a row, the second answer destroys the ad brought by the first.
    Drop(std::move(slot));
    slot = std::move(ad);
    Log(lines.loaded);
    return true;
}

// Null settings leave the current ones in place, which are empty ids unless an earlier Init set
// them.
void Admob::Init(AdManager& manager, const BaseAdUnitSetting* settings) {
    Log("Is Initializing!");
    m_Manager = &manager;
    if (settings) m_Settings = *settings;
    // The adapter counts as initialized only once the service answers, whatever status it gives.
    // The callback goes through m_Guard, which Dispose revokes, because it captures this and the
    // service outlives the adapter.
    m_Service.Initialize(m_Guard.Wrap([this](const InitializationStatus&) { m_IsInitialized = true; }));
}

// ---------------------------------------------------------------- banner

void Admob::RequestBanner(LoadedCallback onLoaded, bool /*force*/) {
    Log("requesting banner!");
    m_OnBannerLoaded = std::move(onLoaded);
    // Only a view whose last load succeeded is reused. One that failed or is still loading is torn
    // down and replaced below, and the force argument makes no difference.
    if (m_BannerLoaded && m_BannerView) {
        Complete(m_OnBannerLoaded, true);
        return;
    }
    m_BannerLoaded = false;
    // The old view loses its handlers before it is destroyed, so a late event from it can neither
    // change m_BannerLoaded nor answer the callback of the new request.
    if (m_BannerView) {
        m_BannerView->ClearEvents();
        m_BannerView->Destroy();
    }
    m_BannerView = m_Service.CreateBannerView(m_Settings.BannerId, AdSize{}, AdPosition::Bottom);
    if (!m_BannerView) {
        Fail(m_OnBannerLoaded, "Banner HandleFailedToReceiveAd event received with message: no banner view");
        return;
    }
    // The handlers must be in place before LoadAd, since the load may answer at once.
    SubscribeBanner();
    m_BannerView->LoadAd(AdRequest{});
}

// Needs a view in m_BannerView. These handlers are not wrapped by m_Guard; they are cut off by the
// ClearEvents calls in RequestBanner and Dispose.
void Admob::SubscribeBanner() {
    IBannerView& view = *m_BannerView;
    view.OnBannerAdLoaded = [this] {
        Log("Banner HandleAdLoaded event received");
        // Set before the callback runs, so a callback that asks IsBannerLoaded gets true.
        m_BannerLoaded = true;
        Complete(m_OnBannerLoaded, true);
    };
    view.OnBannerAdLoadFailed = [this](const AdError& error) {
        // The view itself is kept after a failure. Clearing the flag is what makes the next
        // request build a new one.
        m_BannerLoaded = false;
        Fail(m_OnBannerLoaded, "Banner HandleFailedToReceiveAd event received with message: " + error.message);
    };
    view.OnAdFullScreenContentOpened = [this] { Log("HandleAdOpened event received"); };
    view.OnAdFullScreenContentClosed = [this] { Log("HandleAdClosed event received"); };
    view.OnAdClicked = [this] {
        Log("HandleAdLeftApplication event received");
        if (m_Manager) m_Manager->HandleOnAdsClicked();
    };
}

// Asks only for a view, not for a finished load, so a banner that is still loading receives the
// call too.
void Admob::ShowBanner() {
    if (m_BannerView) m_BannerView->Show();
}

void Admob::HideBanner() {
    if (m_BannerView) m_BannerView->Hide();
}

// ---------------------------------------------------------------- interstitial

void Admob::RequestInterstitial(LoadedCallback onLoaded) {
    Log("requesting interstitial!");
    // Stored before Reuse, which answers through this member when the held ad will do.
    m_OnInterstitialLoaded = std::move(onLoaded);
    if (Reuse(m_Interstitial, m_OnInterstitialLoaded)) return;
    m_Service.LoadInterstitialAd(m_Settings.InterstitialId, AdRequest{},
                                 m_Guard.Wrap([this](std::shared_ptr<IInterstitialAd> ad, const AdError* error) {
                                     OnInterstitialLoad(std::move(ad), error);
                                 }));
}

void Admob::OnInterstitialLoad(std::shared_ptr<IInterstitialAd> ad, const AdError* error) {
    static constexpr LoadLines lines{
        "Interstitial HandleFailedToReceiveAd event received with message: ",
        "Unexpected error: Interstitial load event fired with null ad and null error.",
        "Interstitial ad loaded with response : ", "Interstitial HandleAdLoaded event received"};
    if (!Accept(lines, m_OnInterstitialLoaded, m_Interstitial, std::move(ad), error)) return;
    Complete(m_OnInterstitialLoaded, true);

    FullScreenAdEvents& events = m_Interstitial->events;
    events.OnAdFullScreenContentOpened = [this] { Log("Interstitial HandleAdOpened event received"); };
    // The shown ad stays in its slot after closing. The next request finds out through CanShowAd
    // whether it has to be dropped.
    events.OnAdFullScreenContentClosed = [this] {
        Log("Interstitial HandleAdClosed event received");
        if (m_Manager) m_Manager->HandleOnClosedInterstitial();
    };
    events.OnAdClicked = [this] {
        Log("Interstitial HandleAdLeftApplication event received");
        if (m_Manager) m_Manager->HandleOnAdsClicked();
    };
    // A show that fails is reported, so the manager's show state does not stay at CallShowing.
    events.OnAdFullScreenContentFailed = [this](const AdError& showError) {
        Log("Interstitial HandleAdFailedToShow event received with message: " + showError.message);
        if (m_Manager) m_Manager->HandleOnShowInterstitialFailed();
    };
}

void Admob::ShowInterstitial() {
    Log("Show Interstitial!");
    if (IsInterstitialLoaded()) {
        m_Interstitial->Show();
        return;
    }
    // No ad object exists to raise a failure event here, so the failure is reported by hand and
    // the manager still gets an end to the show it asked for.
    Log("Interstitial HandleAdFailedToShow event received with message: no interstitial can be shown");
    if (m_Manager) m_Manager->HandleOnShowInterstitialFailed();
}

// ---------------------------------------------------------------- rewarded video

void Admob::RequestRewardedVideo(LoadedCallback onLoaded) {
    Log("requesting rewarded video!");
    m_OnVideoRewardedLoaded = std::move(onLoaded);
    if (Reuse(m_RewardedAd, m_OnVideoRewardedLoaded)) return;
    // A fresh video starts unrewarded, whatever the last one earned.
    m_HasRewarded = false;
    // Reached only when a new ad is needed. A reused ad returned above with the flag untouched,
    // and ShowRewardedVideo clears it before each show in any case.
    m_Service.LoadRewardedAd(m_Settings.RewardedVideoId, AdRequest{},
                             m_Guard.Wrap([this](std::shared_ptr<IRewardedAd> ad, const AdError* error) {
                                 OnRewardedLoad(std::move(ad), error);
                             }));
}

void Admob::OnRewardedLoad(std::shared_ptr<IRewardedAd> ad, const AdError* error) {
    static constexpr LoadLines lines{"HandleRewardedAdFailedToLoad event received with message: ",
                                     "Unexpected error: Rewarded load event fired with null ad and null error.",
                                     "Rewarded ad loaded with response : ", "HandleRewardedAdLoaded event received"};
    if (!Accept(lines, m_OnVideoRewardedLoaded, m_RewardedAd, std::move(ad), error)) return;
    Complete(m_OnVideoRewardedLoaded, true);

    // These forget the ad, so each acts only while it is still the current one.
    FullScreenAdEvents& events = m_RewardedAd->events;
    // Used only for comparison and never dereferenced. Capturing the shared pointer instead would
    // make the ad own itself through its own handler and never be freed.
    const IRewardedAd* self = m_RewardedAd.get();
    events.OnAdFullScreenContentOpened = [this] { Log("HandleRewardedAdOpening event received"); };
    // A video that cannot be shown reports no reward, so no screen waits for an outcome.
    events.OnAdFullScreenContentFailed = [this, self](const AdError& showError) {
        // Once a failure or a close has retired the ad, the slot no longer matches and the other
        // event is ignored. A failure followed by a close therefore reports false once, not twice.
        if (m_RewardedAd.get() != self) return;
        Log("HandleRewardedAdFailedToShow event received with message: " + showError.message);
        // Retired before the manager is told, so the manager already sees no rewarded video loaded
        // when it reacts.
        Retire(std::move(m_RewardedAd));
        m_HasRewarded = false;
        if (m_Manager) m_Manager->HandleOnWatchVideoReward(false);
    };
    events.OnAdFullScreenContentClosed = [this, self] {
        if (m_RewardedAd.get() == self) HandleRewardedAdClosed();
    };
}

// A video left early has no reward, so the close reports false. After an earned reward the flag is
// true and the close stays silent, because HandleUserEarnedReward has already reported true. This
// counts on the reward arriving before the close.
void Admob::HandleRewardedAdClosed() {
    Log("HandleRewardedAdClosed event received");
    Retire(std::move(m_RewardedAd));
    if (!m_HasRewarded && m_Manager) m_Manager->HandleOnWatchVideoReward(false);
}

// The manager learns only that a reward was earned; the amount and type go no further than the
// log.
void Admob::HandleUserEarnedReward(const Reward& reward) {
    Log("HandleRewardedAdRewarded event received for " + AsText(reward.amount) + " " + reward.type);
    m_HasRewarded = true;
    if (m_Manager) m_Manager->HandleOnWatchVideoReward(true);
}

void Admob::ShowRewardedVideo() {
    Log("Show Rewarded Video!");
    if (IsRewardedVideoLoaded()) {
        // Clears what an earlier show left behind, so this show's close is judged on its own
        // reward.
        m_HasRewarded = false;
        m_RewardedAd->Show(m_Guard.Wrap([this](const Reward& reward) { HandleUserEarnedReward(reward); }));
        return;
    }
    Log("HandleRewardedAdFailedToShow event received with message: no rewarded video can be shown");
    // With nothing to show, neither a reward nor a close event will come, so the outcome is given
    // here.
    if (m_Manager) m_Manager->HandleOnWatchVideoReward(false);
}

// ---------------------------------------------------------------- app-open ad

void Admob::RequestAppOpenAd(LoadedCallback onLoaded) {
    Log("requesting AppOpenAd!");
    m_OnAppOpenAdLoaded = std::move(onLoaded);
    if (Reuse(m_AppOpenAd, m_OnAppOpenAdLoaded)) return;
    m_Service.LoadAppOpenAd(m_Settings.AppOpenAdId, AdRequest{},
                            m_Guard.Wrap([this](std::shared_ptr<IAppOpenAd> ad, const AdError* error) {
                                OnAppOpenLoad(std::move(ad), error);
                            }));
}

void Admob::OnAppOpenLoad(std::shared_ptr<IAppOpenAd> ad, const AdError* error) {
    static constexpr LoadLines lines{"AppOpenAd HandleFailedToReceiveAd event received with message: ",
                                     "Unexpected error: AppOpenAd load event fired with null ad and null error.",
                                     "AppOpenAd ad loaded with response : ", "AppOpenAd HandleAdLoaded event received"};
    if (!Accept(lines, m_OnAppOpenAdLoaded, m_AppOpenAd, std::move(ad), error)) return;
    // The manager hears of the ad before the requester's callback does. On a failed load only the
    // callback is answered.
    if (m_Manager) m_Manager->HandleAppOpenAdLoaded();
    Complete(m_OnAppOpenAdLoaded, true);

    FullScreenAdEvents& events = m_AppOpenAd->events;
    events.OnAdFullScreenContentOpened = [this] {
        Log("AppOpenAd HandleAdOpened event received");
        if (m_Manager) m_Manager->HandleAppOpenAdDisplayed();
    };
    events.OnAdFullScreenContentClosed = [this] {
        Log("AppOpenAd HandleAdClosed event received");
        if (m_Manager) m_Manager->HandleOnClosedAppOpenAd();
    };
    events.OnAdClicked = [this] {
        Log("AppOpenAd HandleAdLeftApplication event received");
        if (m_Manager) m_Manager->HandleOnAdsClicked();
    };
    // An app-open ad that cannot be shown ends like a closed one: the screen type goes back.
    events.OnAdFullScreenContentFailed = [this](const AdError& showError) {
        Log("AppOpenAd HandleAdFailedToShow event received with message: " + showError.message);
        if (m_Manager) m_Manager->HandleOnClosedAppOpenAd();
    };
    events.OnAdPaid = [this](const AdValue& value) { HandleAppOpenAdPaid(value); };
}

// Sends one paid impression to analytics and to attribution, with the same amount and currency in
// both.
void Admob::HandleAppOpenAdPaid(const AdValue& value) {
    Log(FillIn("AppOpenAd HandleOnAppOpenAdPaid paid {0} {1}.", {value.valueMicros, value.currencyCode}));
    // The source names are read from the ad held now. If none is held they stay at their defaults
    // and the revenue is still sent.
    const AdapterResponseInfo source =
        m_AppOpenAd ? m_AppOpenAd->GetResponseInfo().loadedAdapter : AdapterResponseInfo{};
    // The network gives whole micros, millionths of a currency unit: a valueMicros of 12500
    // becomes 0.0125.
    const double revenue = double(value.valueMicros) / kMicros;
    AnalyticsHelper::LogEvent("ad_impression", Quarn::AnalyticsParameters{{"ad_platform", std::string("ironSource")},
                                                                          {"ad_source", source.adSourceName},
                                                                          {"ad_unit_name", source.adSourceInstanceName},
                                                                          {"ad_format", std::string("aoa")},
                                                                          {"currency", value.currencyCode},
                                                                          {"value", revenue}});
    Logger::d(FillIn("[ADMOB] ImpressionDataReadyEvent, value {0}", {revenue}));
    AnalyticsHelper::LogAppsFlyerRevenue("ironSource", kGoogleMediationCode, revenue, value.currencyCode,
                                         {{"ad_unit", source.adSourceInstanceName},
                                          {"ad_type", "aoa"},
                                          {"placement", source.adSourceInstanceId},
                                          {"af_quantity", "1"}});
}

void Admob::ShowAppOpenAd() {
    Log("Show AppOpenAd!");
    if (IsAppOpenAdLoaded()) {
        m_AppOpenAd->Show();
        return;
    }
    Log("AppOpenAd HandleAdFailedToShow event received with message: no app-open ad can be shown");
    // Reported as a close, like a failed show, so the manager ends the app-open ad the same way in
    // each case.
    if (m_Manager) m_Manager->HandleOnClosedAppOpenAd();
}

// ---------------------------------------------------------------- end

void Admob::Dispose() {
    // Revoked first, so that answers still pending at the service do not reach an adapter being
    // taken down. The destructor runs Dispose again after an explicit call, so each step has to
    // accept members that are already empty.
    m_Guard.Revoke();
    m_OnBannerLoaded = nullptr;
    m_OnInterstitialLoaded = nullptr;
    m_OnVideoRewardedLoaded = nullptr;
    m_OnAppOpenAdLoaded = nullptr;
    if (m_BannerView) m_BannerView->ClearEvents();
    // Cast to the common base so one loop covers three ad types; formats with no ad held give null
    // and are skipped.
    for (IFullScreenAd* ad :
         {static_cast<IFullScreenAd*>(m_Interstitial.get()), static_cast<IFullScreenAd*>(m_RewardedAd.get()),
          static_cast<IFullScreenAd*>(m_AppOpenAd.get())})
        if (ad) ad->events.Clear();
    DropRetired();
    m_RewardedAd.reset();
    m_Manager = nullptr;
}

}  // namespace Vantor::Ads
