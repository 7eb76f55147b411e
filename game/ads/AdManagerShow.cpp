// The showing side of the ad manager: the show operations, the adapters' reports, the
// per-frame state handlers, the interval rule, the banner rule, the resume ad, the daily
// counters and the attribution events.
#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdText.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/AnalyticsHelper.h"

namespace Vantor::Ads {

using engine::Seconds;
using Quarn::Consts;
using Quarn::Logger;
using Quarn::PrefsUtils;
using Quarn::ScreenType;
using Vantor::Analytics::AnalyticsHelper;

namespace {

// Attribution events, one per step of an ad's life.
constexpr const char* kEventInterstitialCallShowing = "af_inters_ad_eligible";
constexpr const char* kEventInterstitialLoaded = "af_inters_api_called";
constexpr const char* kEventInterstitialDisplayed = "af_inters_displayed";
// FillIn puts the display's number in place of {0}, so the first one goes out as
// af_inters_displayed_1_times.
constexpr const char* kEventInterstitialDisplayedTimes = "af_inters_displayed_{0}_times";
constexpr const char* kEventRewardedVideoCallShowing = "af_rewarded_ad_eligible";
constexpr const char* kEventRewardedVideoLoaded = "af_rewarded_api_called";
constexpr const char* kEventRewardedVideoDisplayed = "af_rewarded_ad_displayed";
constexpr const char* kEventAppOpenAdCallShowing = "af_aoa_ad_eligible";
constexpr const char* kEventAppOpenAdLoaded = "af_aoa_api_called";
constexpr const char* kEventAppOpenAdDisplayed = "af_aoa_displayed";

// The numbered display event counts up to this many displays.
constexpr int kNumberedDisplays = 21;
// Seconds between full-screen ads when the prefs hold no interval.
constexpr int kDefaultInterval = 30;
constexpr float kResumeDelay = 0.35f;

void Send(const std::string& event) { AnalyticsHelper::LogAppsFlyer(event, {}); }

// Serves the resume ad's log line. The return after the switch covers a value outside the
// enumeration.
const char* ScreenTypeName(ScreenType type) {
    switch (type) {
        case ScreenType::NORMAL:
            return "NORMAL";
        case ScreenType::SHOWING_ADS:
            return "SHOWING_ADS";
        case ScreenType::CLICKED_ADS:
            return "CLICKED_ADS";
        case ScreenType::RATING:
            return "RATING";
        case ScreenType::POLICY:
            return "POLICY";
        case ScreenType::LEADERBOARD:
            return "LEADERBOARD";
    }
    return "NORMAL";
}

// Each network has its own counter: IronSource gives prefs_watched_video_today_iron. Showing,
// resetting and the limit check all build the key here, so they stay on the same entry.
std::string VideoCounterKey(AdProvider provider) {
    return std::string(AdManager::PREFS_WATCHED_VIDEO_TODAY) + "_" + AdManager::GetPrefsKeyByProvider(provider);
}

}  // namespace

// ---------------------------------------------------------------- showing

void AdManager::ShowBanner() {
    AdProvider provider = AdProvider::Admob;
    IAdController* adapter = FirstLoaded(m_AdSetting.BannerAdPriority, &IAdController::IsBannerLoaded, &provider);
    if (!adapter) return;
    Logger::d({ProviderToString(provider), " showing banner!"});
    adapter->ShowBanner();
    m_Banner.showing = true;
}

void AdManager::HideBanner() {
    // Each adapter in the list is told to hide, because the manager does not remember which
    // network's banner is up.
    for (AdProvider provider : m_AdSetting.BannerAdPriority)
        if (IAdController* adapter = Adapter(provider)) adapter->HideBanner();
    m_Banner.showing = false;
}

// The ad-free game (no adapter at all) reports no eligibility either: there is nothing to be
// eligible for.
void AdManager::ShowInterstitial() {
    if (m_AdControllers.empty()) return;
    // Sent before the interval and loaded checks, so requests refused below are counted too.
    // ShowAppOpenAd sends its event only after the interval check.
    Send(kEventInterstitialCallShowing);
    if (!IsValidTimeToShowInterstitialOrAppOpen()) return;
    IAdController* adapter = FirstLoaded(m_AdSetting.InterstitialAdPriority, &IAdController::IsInterstitialLoaded);
    if (!adapter) return;
    HoldScreenType(m_Interstitial.hold, ScreenType::SHOWING_ADS, "interstitial on screen");
    // State and pacing are set before the adapter is called, in case it reports from inside the
    // call. Set afterwards, CallShowing would overwrite a ShowFailed or Closed, and the per-frame
    // handler would miss it.
    m_Interstitial.state = ShowInterstitialStates::CallShowing;
    m_FullScreenPacing.lastShown = Now();
    ++m_FullScreenPacing.shownTimes;
    adapter->ShowInterstitial();
}

void AdManager::ShowAppOpenAd() {
    if (m_AdControllers.empty() || !IsValidTimeToShowInterstitialOrAppOpen()) return;
    Send(kEventAppOpenAdCallShowing);
    IAdController* adapter = FirstLoaded(m_AdSetting.AppOpenAdPriority, &IAdController::IsAppOpenAdLoaded);
    if (!adapter) return;
    HoldScreenType(m_AppOpenAd.hold, ScreenType::SHOWING_ADS, "app-open ad on screen");
    m_AppOpenAd.state = ShowAOAStates::CallShowing;
    m_FullScreenPacing.lastShown = Now();
    ++m_FullScreenPacing.shownTimes;
    adapter->ShowAppOpenAd();
}

void AdManager::ShowRewardedVideo() {
    if (m_AdControllers.empty()) return;
    Send(kEventRewardedVideoCallShowing);
    AdProvider provider = AdProvider::Admob;
    IAdController* adapter =
        FirstLoaded(m_AdSetting.RewardedVideoAdPriority, &IAdController::IsRewardedVideoLoaded, &provider);
    if (!adapter) return;
    // The daily counter goes up when the video is asked to show, not when it is rewarded, so a
    // skipped video counts too. It is charged to the network that FirstLoaded picked.
    const std::string counter = VideoCounterKey(provider);
    PrefsUtils::SetInt(counter, PrefsUtils::GetCount(counter) + 1);
    HoldScreenType(m_RewardedVideo.hold, ScreenType::SHOWING_ADS, "rewarded video on screen");
    // Must be true before the adapter is called: HandleRewardedVideoResult may run inside that
    // call, and with showing still false the outcome would not be delivered at once.
    m_RewardedVideo.showing = true;
    adapter->ShowRewardedVideo();
}

// ---------------------------------------------------------------- the adapters' reports

void AdManager::HandleOnAdsClicked() {
    // A player returning while this hold is in force comes back with a type other than NORMAL,
    // which stops DoResumeAd from showing an ad.
    HoldScreenType(m_ClickedAdHold, ScreenType::CLICKED_ADS, "ad clicked");
    onAdsClicked.Invoke();
}

void AdManager::HandleOnClosedInterstitial() {
    // Only the state changes here; HandleShowingInterstitialStates later restarts the interval and
    // requests the next ad. Subscribers therefore run before either has happened.
    m_Interstitial.state = ShowInterstitialStates::Closed;
    onClosedInterstitial.Invoke();
}

// No ad came on screen, so the app does not leave for it.
void AdManager::HandleOnShowInterstitialFailed() {
    // The per-frame handler treats ShowFailed like Closed, so a failure also restarts the interval
    // and requests a new ad, but onClosedInterstitial is not invoked.
    m_Interstitial.state = ShowInterstitialStates::ShowFailed;
    m_Interstitial.hold.Release();
}

void AdManager::HandleOnWatchVideoReward(bool succeed) {
    m_RewardedVideo.watched = succeed ? WatchRewardedVideoState::SUCCEED : WatchRewardedVideoState::SKIP;
}

void AdManager::HandleRewardedVideoResult(bool succeed) {
    // Storing the outcome and then running the per-frame handler by hand delivers it now. The
    // handler clears it again, so the next frame does not announce it a second time.
    HandleOnWatchVideoReward(succeed);
    HandleShowingRewardedVideoStates();
}

void AdManager::HandleInterstitialLoaded() { Send(kEventInterstitialLoaded); }

void AdManager::HandleInterstitialDisplayed() {
    Send(kEventInterstitialDisplayed);
    m_Interstitial.state = ShowInterstitialStates::ShowSuccess;
}

void AdManager::HandleRewardedVideoLoaded() { Send(kEventRewardedVideoLoaded); }

void AdManager::HandleRewardedVideoDisplayed() { Send(kEventRewardedVideoDisplayed); }

// A freshly loaded banner is hidden; the banner rule shows it when it may.
void AdManager::HandleBannerLoaded(bool succeed) {
    if (succeed) HideBanner();
    // Cleared after a failed load as well, so HandleShowingBanner tries again once a network has a
    // banner loaded.
    m_Banner.showing = false;
}

void AdManager::HandleAppOpenAdLoaded() { Send(kEventAppOpenAdLoaded); }

void AdManager::HandleAppOpenAdDisplayed() {
    Send(kEventAppOpenAdDisplayed);
    m_AppOpenAd.state = ShowAOAStates::ShowSuccess;
    SendNumberedDisplayEvent();
}

void AdManager::HandleOnClosedAppOpenAd() {
    m_AppOpenAd.state = ShowAOAStates::Closed;
    if (AdHost* gm = Game()) gm->AdHostEndAdScreenTypeHolds();
}

// The count is kept in the prefs, so numbering carries on in the next run. With 4 stored, it sends
// af_inters_displayed_5_times and stores 5; once 21 is stored, nothing more is sent.
void AdManager::SendNumberedDisplayEvent() {
    const int shown = PrefsUtils::GetCount(PREFS_DISPLAYED_INTERSTITIAL_COUNT);
    if (shown >= kNumberedDisplays) return;
    Send(FillIn(kEventInterstitialDisplayedTimes, {shown + 1}));
    PrefsUtils::SetInt(PREFS_DISPLAYED_INTERSTITIAL_COUNT, shown + 1);
}

// ---------------------------------------------------------------- per-frame handlers

void AdManager::HandleShowingRewardedVideoStates() {
    if (!m_RewardedVideo.showing || m_RewardedVideo.watched == WatchRewardedVideoState::NONE) return;
    // The outcome is copied and both fields are cleared before subscribers run. A subscriber that
    // shows another video from its callback thus keeps the new showing flag.
    const bool succeed = m_RewardedVideo.watched == WatchRewardedVideoState::SUCCEED;
    m_RewardedVideo.showing = false;
    m_RewardedVideo.watched = WatchRewardedVideoState::NONE;
    onWatchVideoReward.Invoke(succeed);
    RequestRewardedVideo();
}

// The interval counts from the close or the failure, not from the show call.
void AdManager::HandleShowingInterstitialStates() {
    if (m_Interstitial.state != ShowInterstitialStates::Closed &&
        m_Interstitial.state != ShowInterstitialStates::ShowFailed)
        return;
    // Going back to None makes the handler act once per close or failure, and it is the state
    // DoResumeAd requires before it shows an interstitial.
    m_Interstitial.state = ShowInterstitialStates::None;
    // Replaces the time set by ShowInterstitial. With an interval of 30, an ad shown at 100 and
    // closed at 125 lets the next one through from 155, not 130.
    m_FullScreenPacing.lastShown = Now();
    RequestInterstitial();
}

// A closed app-open ad ends the way a closed interstitial does: the interval counts from the
// close and the next one is asked for at once.
void AdManager::HandleShowingAppOpenStates() {
    if (m_AppOpenAd.state != ShowAOAStates::Closed) return;
    m_AppOpenAd.state = ShowAOAStates::None;
    m_FullScreenPacing.lastShown = Now();
    RequestAppOpenAd();
}

void AdManager::HandleShowingBanner() {
    // Clearing pCanShowBanner stops this handler from showing a banner but does not hide one
    // already up; that takes HideBanner.
    if (!m_HasInitialized || m_Banner.showing || !pCanShowBanner || !BannersEnabled() || !IsBannerLoaded()) return;
    ShowBanner();
    m_Banner.showing = true;
}

// ---------------------------------------------------------------- pacing

bool AdManager::IsValidTimeToShowInterstitialOrAppOpen() const {
    const int interval = PrefsUtils::GetInt(Consts::PREFS_INTERSTITIAL_INTERVAL, kDefaultInterval);
    const double now = Now();
    // The interval does not apply until a first ad has been asked to show. After that, with an
    // interval of 30 and lastShown at 100, a call at 125 is refused and one at 130 passes.
    // Interstitial and app-open ad share both values, so either one holds back the other.
    if (now - m_FullScreenPacing.lastShown >= interval || m_FullScreenPacing.shownTimes <= 0) return true;
    Logger::d(FillIn("Not enough time for showing next interstitial or AOA! Last shown: {0}, current time: {1}",
                     {m_FullScreenPacing.lastShown, now}));
    return false;
}

// ---------------------------------------------------------------- daily counters

void AdManager::SetupRewardedVideoLimitProperties() {
    const std::string stored = PrefsUtils::GetString(PREFS_LAST_WATCHED_VIDEO_DATE, "");
    const CalendarDate today = m_Today ? m_Today() : CalendarDate::Today();
    // An unreadable date stands for today: it never resets the counters.
    const CalendarDate last = CalendarDate::Parse(stored).value_or(today);
    // An empty text means no date was stored yet: the counters are zeroed and today is written.
    // Otherwise a reset needs a difference of at least one day, so repeated calls on the same day
    // keep the counts.
    if (!stored.empty() && today.DaysSince(last) < 1) return;
    for (AdProvider provider : kAllProviders) PrefsUtils::SetInt(VideoCounterKey(provider), 0);
    PrefsUtils::SetString(PREFS_LAST_WATCHED_VIDEO_DATE, today.ToText());
}

bool AdManager::DidReachRewardedVideoLimitPerDay(AdProvider provider) const {
    // With 5 allowed, the fifth show brings the counter to 5 and the limit is reached. An
    // allowance of 0 is reached from the start.
    return PrefsUtils::GetCount(VideoCounterKey(provider)) >= m_AdSetting.RewardedVideoPerDay;
}

// ---------------------------------------------------------------- resume ad

void AdManager::OnAppStateChanged(AppState state) {
    engine::Log::Info(std::string("App State changed to : ") + AppStateName(state));
    if (state != AppState::Foreground || !m_HasAdControllerMap) return;
    AdHost* gm = Game();
    if (!gm || gm->AdHostStartingUp() || !gm->AdHostDidShowTutorial()) return;
    // The type is read now and handed over by value, because it may have changed by the time the
    // wait ends.
    StartRoutine(DoResumeAd(gm->AdHostScreenType()));
}

// The screen type the player came back with decides (the focus handler sets it back to NORMAL
// at once), unless something else took the screen in the wait.
engine::Routine AdManager::DoResumeAd(ScreenType typeOnReturn) {
    co_await Seconds(kResumeDelay);
    // Fetched again after the wait, since the game object may have gone in the meantime.
    AdHost* gm = Game();
    if (!gm) co_return;
    // Returning with CLICKED_ADS gives no ad, even if the screen is NORMAL by now. Returning with
    // NORMAL reads the current type, so a POLICY screen opened during the 0.35 seconds stops the
    // ad too.
    const ScreenType type = typeOnReturn != ScreenType::NORMAL ? typeOnReturn : gm->AdHostScreenType();
    const bool appOpenLoaded = IsAppOpenAdLoaded();
    const bool withAppOpen = PrefsUtils::GetBool(Consts::PREFS_ENABLE_RESUME_ADS_WITH_AOA, false);
    Logger::d(
        FillIn("[OnAppStateChanged] Handle before show Ad Resume: screenType {0}, isAppOpenAdLoaded {1}, "
               "enableUsingAOAForResumeAd {2}",
               {ScreenTypeName(type), appOpenLoaded, withAppOpen}));
    if (type != ScreenType::NORMAL || !PrefsUtils::GetBool(Consts::PREFS_ENABLE_RESUME_ADS, true)) co_return;
    // The interstitial is the choice when app-open resume ads are off, which is the default, or
    // when none is loaded. If ShowAppOpenAd refuses because of the interval, the interstitial is
    // not tried; the same interval would hold it back.
    if (withAppOpen && appOpenLoaded)
        ShowAppOpenAd();
    else if (IsInterstitialLoaded() && m_Interstitial.state == ShowInterstitialStates::None)
        ShowInterstitial();
}

}  // namespace Vantor::Ads
