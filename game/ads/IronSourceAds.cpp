/*
 * Drives a mediation service that keeps the ads itself and reports through the listener methods
 * here, so this class holds callbacks and flags but no ad objects. A banner or interstitial
 * request stores its callback, fetches bid data where bidding is possible, hands that data to the
 * service and starts the load; a later listener event answers the callback and informs the
 * manager. Rewarded videos are not loaded by request: their availability events give the answer.
 * Init must run first, since it registers the listener and sets the manager, and Dispose undoes
 * both.
 */
#include "game/ads/IronSourceAds.h"

#include "game/ads/AdManager.h"
#include "game/ads/AdText.h"
#include "game/foundation/Logger.h"
#include "game/services/AnalyticsHelper.h"

namespace Vantor::Ads {

using Quarn::Logger;
using Vantor::Analytics::AnalyticsHelper;

namespace {
// The attribution service's code for this network's revenue.
constexpr int kIronSourceMediationCode = 2;
// Passed only with the bid request for a rewarded video; the mediation service is not given a size
// for it.
constexpr int kVideoWidth = 320, kVideoHeight = 480;
const char* const kNetwork = "IronSource";
}  // namespace

void IronSourceAds::Log(std::string_view message) const { Logger::d({kNetwork, message}); }

// The callback stays stored after the call, which the rewarded format depends on: each change of
// availability answers the same callback again. An empty one is skipped.
void IronSourceAds::Complete(const LoadedCallback& callback, bool loaded) {
    if (!callback) return;
    LoadedCallback call = callback;  // it may be replaced while it runs
    call(loaded);
}

void IronSourceAds::Init(AdManager& manager, const BaseAdUnitSetting* settings) {
    Log("Is Initializing!");
    m_Manager = &manager;
    // Null settings keep the current values, so the service would be started with whatever GameId
    // is already held.
    if (settings) m_Settings = *settings;
    // Bidding, consent and metadata are all set before the service's Init call, so they are in
    // place when the network starts.
    SetupHeaderBidding();
    m_Service.SetConsent(true);
    m_Service.SetMetaData("do_not_sell", "false");
    m_Service.SetMetaData("is_child_directed", "false");
    m_Service.ValidateIntegration();
    // The adapter counts as initialized only when the service answers. The callback captures this,
    // so it goes through m_Guard, which Dispose revokes.
    m_Service.Init(m_Settings.GameId, m_Guard.Wrap([this] { m_IsInitialized = true; }));
    m_IsBannerLoaded = false;
    m_HasRewarded = false;
    // m_Listening keeps a second Init from registering the same listener again, which could
    // deliver each event twice and so report shows and rewards twice.
    if (!m_Listening) m_Service.AddListener(this);
    m_Listening = true;
}

// Header bidding is optional. Without it nothing is set up here and the formats load without bid
// data.
void IronSourceAds::SetupHeaderBidding() {
    if (!m_HeaderBidding) return;
    m_HeaderBidding->Initialize(m_Slots.AppKey);
    m_HeaderBidding->SetUseGeoLocation(true);
    // The Custom policy goes with the explicit list of MRAID versions given next.
    m_HeaderBidding->SetMraidPolicy(MraidPolicy::Custom);
    m_HeaderBidding->SetMraidSupportedVersions({"1.0", "2.0", "3.0"});
    m_HeaderBidding->SetMediationName("ironSource");
}

// ---------------------------------------------------------------- banner

void IronSourceAds::RequestBanner(LoadedCallback onLoaded, bool force) {
    Log("requesting banner!");
    m_OnBannerLoaded = std::move(onLoaded);
    // With force a new load starts even though a banner is already there; otherwise a loaded
    // banner answers at once.
    if (!force && m_IsBannerLoaded) {
        Complete(m_OnBannerLoaded, true);
        return;
    }
    // The standard width and height go into the bid request, while the whole size, with its
    // adaptive flag, goes to the load. The bid handlers capture it by value because they may run
    // after this method has returned.
    MediationBannerSize size = MediationBannerSize::Standard();
    size.adaptive = true;
    // m_HeaderBidding is used below with no null check, so CanBid has to be false when there is no
    // bidding service. The same holds for the other formats.
    if (!CanBid(m_Slots.APSBannerId)) return LoadBanner(size);
    // A failed bid is not logged: the banner loads without bid data.
    m_HeaderBidding->RequestBanner(
        size.width, size.height, m_Slots.APSBannerId, m_Guard.Wrap([this, size](const BidResponse& bid) {
            // The bid data must reach the service before the load starts, or this load would run
            // without it.
            m_Service.SetNetworkData(m_HeaderBidding->MediationNetworkKey(), bid.networkData);
            LoadBanner(size);
        }),
        m_Guard.Wrap([this, size](const BidError&) { LoadBanner(size); }));
}

void IronSourceAds::LoadBanner(MediationBannerSize size) {
    m_Service.LoadBanner(size, MediationBannerPosition::Bottom);
}

// No check for a loaded banner is made here; the service is left to deal with the call.
void IronSourceAds::ShowBanner() {
    Log("Show Banner!");
    m_Service.DisplayBanner();
}

void IronSourceAds::HideBanner() {
    Log("Hide Banner!");
    m_Service.HideBanner();
}

// ---------------------------------------------------------------- interstitial

void IronSourceAds::RequestInterstitial(LoadedCallback onLoaded) {
    Log("requesting interstitial!");
    m_OnInterstitialLoaded = std::move(onLoaded);
    // A ready interstitial is reported without a new load, but only if there is a callback to
    // tell. A request without one goes on to the bid and the load.
    if (m_Service.IsInterstitialReady() && m_OnInterstitialLoaded) {
        Complete(m_OnInterstitialLoaded, true);
        return;
    }
    if (!CanBid(m_Slots.APSInterstitialId)) {
        m_Service.LoadInterstitial();
        return;
    }
    // Without a bid the interstitial still loads, as the banner does: a failed bid must not
    // leave the format without an ad.
    m_HeaderBidding->RequestInterstitial(
        m_Slots.APSInterstitialId, m_Guard.Wrap([this](const BidResponse& bid) {
            // Set before LoadInterstitial for the same reason as with the banner: the bid has to
            // be known when the load begins.
            m_Service.SetNetworkData(m_HeaderBidding->MediationNetworkKey(), bid.networkData);
            m_Service.LoadInterstitial();
        }),
        m_Guard.Wrap([this](const BidError& error) {
            Logger::d({kNetwork, "Failed to load ÁP interstitial ad with error: ", error.message});
            m_Service.LoadInterstitial();
        }));
}

// Readiness is not checked here. How the show went arrives through the listener, as
// OnInterstitialAdShowSucceeded or OnInterstitialAdShowFailed.
void IronSourceAds::ShowInterstitial() {
    Log("Show Interstitial!");
    m_Service.ShowInterstitial();
}

// ---------------------------------------------------------------- rewarded video

void IronSourceAds::RequestRewardedVideo(LoadedCallback onLoaded) {
    Log("requesting rewarded video!");
    // Answered at the end of this method with the availability at that moment, without waiting for
    // the bid. If no video is there yet the callback gets false now, and true later when
    // OnRewardedVideoAvailable runs.
    m_OnVideoRewardedLoaded = std::move(onLoaded);
    m_HasRewarded = false;
    if (CanBid(m_Slots.APSRewardedVideoId)) {
        m_HeaderBidding->RequestVideo(
            kVideoWidth, kVideoHeight, m_Slots.APSRewardedVideoId, m_Guard.Wrap([this](const BidResponse& bid) {
                Log("APS Rewarded video network data " + bid.networkData);
                // No load follows, unlike the other formats: the data is only left with the
                // service, which fetches videos by itself.
                m_Service.SetNetworkData(m_HeaderBidding->MediationNetworkKey(), bid.networkData);
            }),
            m_Guard.Wrap([](const BidError& error) {
                Logger::d({kNetwork, "Failed to load ASP rewarded video ad with error: ", error.message});
            }));
    }
    // The network loads videos on its own; its availability events answer again later.
    Complete(m_OnVideoRewardedLoaded, m_Service.IsRewardedVideoAvailable());
}

// The outcome comes through the listener: the close reports whether a reward was earned, and a
// failed show reports false.
void IronSourceAds::ShowRewardedVideo() {
    Log("Show Rewarded Video!");
    m_Service.ShowRewardedVideo();
}

// ---------------------------------------------------------------- no app-open format

void IronSourceAds::RequestAppOpenAd(LoadedCallback onLoaded) {
    // The callback is answered false at once and not stored, so a caller trying networks in turn
    // can move on and no later event reaches it.
    Logger::e({kNetwork, "RequestAppOpenAd is not implemented: the network has no app-open format"});
    Complete(onLoaded, false);
}

// Only logs; the manager is not told that nothing was shown.
void IronSourceAds::ShowAppOpenAd() {
    Logger::e({kNetwork, "ShowAppOpenAd is not implemented: the network has no app-open format"});
}

void IronSourceAds::OnApplicationPause(bool isPaused) {
    Log("OnApplicationPause: " + AsText(isPaused));
    m_Service.OnApplicationPause(isPaused);
}

// Can be called repeatedly: m_Listening is cleared with the removal, so the listener is taken off
// once. Pending bid and initialization answers are revoked first, because they capture this.
void IronSourceAds::Dispose() {
    m_Guard.Revoke();
    m_OnBannerLoaded = nullptr;
    m_OnInterstitialLoaded = nullptr;
    m_OnVideoRewardedLoaded = nullptr;
    if (m_Listening) m_Service.RemoveListener(this);
    m_Listening = false;
    m_Manager = nullptr;
}

// ---------------------------------------------------------------- rewarded video events

void IronSourceAds::OnRewardedVideoAdOpened(const MediationAdInfo&) {
    Log("I got RewardedVideoAdOpenedEvent");
    if (m_Manager) m_Manager->HandleRewardedVideoDisplayed();
    // Called directly from the opened event, so that each video begins with the reward flag
    // cleared.
    RewardedVideoAdStartedEvent();
}

void IronSourceAds::RewardedVideoAdStartedEvent() {
    Log("I got RewardedVideoAdStartedEvent");
    // Without this, a reward from the previous video would make a skipped one report success at
    // its close.
    m_HasRewarded = false;
}

void IronSourceAds::OnRewardedVideoAdClosed(const MediationAdInfo&) {
    Log("I got RewardedVideoAdClosedEvent");
    // The one place where a shown video's outcome is reported: true if OnRewardedVideoAdRewarded
    // ran since the video opened, false if it was left early. This counts on the reward arriving
    // before the close.
    if (m_Manager) m_Manager->HandleOnWatchVideoReward(m_HasRewarded);
    RewardedVideoAdEndedEvent();
}

void IronSourceAds::RewardedVideoAdEndedEvent() { Log("I got RewardedVideoAdEndedEvent"); }

void IronSourceAds::OnRewardedVideoAvailable(const MediationAdInfo& info) {
    // The revenue is optional, and an absent one is logged as empty text instead of a zero.
    Log("I got RewardedVideoAvailableEvent, value = " + (info.revenue ? AsText(*info.revenue) : std::string()));
    Complete(m_OnVideoRewardedLoaded, true);
    if (m_Manager) m_Manager->HandleRewardedVideoLoaded();
}

void IronSourceAds::OnRewardedVideoUnavailable() {
    Log("I got RewardedVideoUnavailableEvent");
    // The callback is kept, so it can still get true when a video becomes available again.
    Complete(m_OnVideoRewardedLoaded, false);
}

void IronSourceAds::OnRewardedVideoAdRewarded(const MediationPlacement& placement, const MediationAdInfo&) {
    Log("I got RewardedVideoAdRewardedEvent, amount = " + AsText(placement.rewardAmount) +
        " name = " + placement.rewardName);
    // Only noted here and reported at the close, so the manager hears one outcome per video, after
    // the ad has gone.
    m_HasRewarded = true;
}

// A video that fails to show reports no reward, so no screen waits for an outcome.
void IronSourceAds::OnRewardedVideoAdShowFailed(const MediationError& error, const MediationAdInfo&) {
    Log("I got RewardedVideoAdShowFailedEvent, code :  " + AsText(error.code) + ", description : " + error.description);
    // Cleared as well as reported, so a failed show leaves no reward behind for a later close.
    m_HasRewarded = false;
    if (m_Manager) m_Manager->HandleOnWatchVideoReward(false);
}

void IronSourceAds::OnRewardedVideoAdClicked(const MediationPlacement& placement, const MediationAdInfo&) {
    Log("I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
    if (m_Manager) m_Manager->HandleOnAdsClicked();
}

// ---------------------------------------------------------------- interstitial events

void IronSourceAds::OnInterstitialAdReady(const MediationAdInfo&) {
    Log("I got InterstitialAdReadyEvent");
    // The requester's callback runs first and the manager's own report follows, as for rewarded
    // videos and banners.
    Complete(m_OnInterstitialLoaded, true);
    if (m_Manager) m_Manager->HandleInterstitialLoaded();
}

void IronSourceAds::OnInterstitialAdLoadFailed(const MediationError& error) {
    Log("I got InterstitialAdLoadFailedEvent, code: " + AsText(error.code) + ", description : " + error.description);
    // A failed load goes only to the callback; the manager gets no separate report, unlike with a
    // failed banner.
    Complete(m_OnInterstitialLoaded, false);
}

void IronSourceAds::OnInterstitialAdShowSucceeded(const MediationAdInfo&) {
    Log("I got InterstitialAdShowSucceededEvent");
    // The display is reported from this event alone. OnInterstitialAdOpened only logs, so one show
    // is not counted twice.
    if (m_Manager) m_Manager->HandleInterstitialDisplayed();
}

void IronSourceAds::OnInterstitialAdShowFailed(const MediationError& error, const MediationAdInfo&) {
    Log("I got InterstitialAdShowFailedEvent, code :  " + AsText(error.code) + ", description : " + error.description);
    // Ends the show for the manager when no close event is to be expected.
    if (m_Manager) m_Manager->HandleOnShowInterstitialFailed();
}

void IronSourceAds::OnInterstitialAdClicked(const MediationAdInfo&) {
    Log("I got InterstitialAdClickedEvent");
    if (m_Manager) m_Manager->HandleOnAdsClicked();
}

void IronSourceAds::OnInterstitialAdOpened(const MediationAdInfo&) { Log("I got InterstitialAdOpenedEvent"); }

void IronSourceAds::OnInterstitialAdClosed(const MediationAdInfo&) {
    Log("I got InterstitialAdClosedEvent");
    if (m_Manager) m_Manager->HandleOnClosedInterstitial();
}

// ---------------------------------------------------------------- banner events

void IronSourceAds::OnBannerAdLoaded(const MediationAdInfo&) {
    Log("Banner loaded!");
    Complete(m_OnBannerLoaded, true);
    m_IsBannerLoaded = true;
    // The manager is told of both results, true here and false on a failed load, including loads
    // that no request is waiting for.
    if (m_Manager) m_Manager->HandleBannerLoaded(true);
}

void IronSourceAds::OnBannerAdLoadFailed(const MediationError& error) {
    Logger::d({kNetwork, "Banner failed to load with code: ", error.code, ", description: ", error.description});
    Complete(m_OnBannerLoaded, false);
    // After a failure the next request loads again even without force.
    m_IsBannerLoaded = false;
    if (m_Manager) m_Manager->HandleBannerLoaded(false);
}

void IronSourceAds::OnBannerAdClicked(const MediationAdInfo&) {
    Log("Banner clicked");
    if (m_Manager) m_Manager->HandleOnAdsClicked();
}

void IronSourceAds::OnBannerAdScreenPresented(const MediationAdInfo&) { Log("I got BannerAdScreenPresentedEvent"); }
void IronSourceAds::OnBannerAdScreenDismissed(const MediationAdInfo&) { Log("I got BannerAdScreenDismissedEvent"); }
void IronSourceAds::OnBannerAdLeftApplication(const MediationAdInfo&) { Log("I got BannerAdLeftApplicationEvent"); }

// ---------------------------------------------------------------- revenue

void IronSourceAds::OnImpressionDataReady(const ImpressionData* data) {
    Logger::d(FillIn("[IronSource] ImpressionDataReadyEvent, data null? {0}", {data == nullptr}));
    // The null case is logged above and ends here, so no empty impression is counted.
    if (!data) return;
    // A missing revenue counts as 0.0 and the impression is still sent. The value is used as it
    // comes, in whole currency units: 0.01 stays 0.01, with no division by a million as in the
    // Admob adapter.
    const double revenue = data->revenue.value_or(0.0);
    AnalyticsHelper::LogEvent("ad_impression", Quarn::AnalyticsParameters{{"ad_platform", std::string("ironSource")},
                                                                          {"ad_source", data->adNetwork},
                                                                          {"ad_unit_name", data->instanceName},
                                                                          {"ad_format", data->adUnit},
                                                                          {"currency", std::string("USD")},
                                                                          {"value", revenue}});
    Logger::d(FillIn(
        "[AppLovin] ImpressionDataReadyEvent, value {0}, adNetwork {1}, adUnit {2}, instanceName {3}, placement {4}",
        {revenue, data->adNetwork, data->adUnit, data->instanceName, data->placement}));
    // The currency is fixed to USD here as in the analytics event, so both records agree.
    AnalyticsHelper::LogAppsFlyerRevenue("ironSource", kIronSourceMediationCode, revenue, "USD",
                                         {{"ad_unit", data->instanceName},
                                          {"ad_type", data->adUnit},
                                          {"placement", data->placement},
                                          {"af_quantity", "1"}});
}

}  // namespace Vantor::Ads
