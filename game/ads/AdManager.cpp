/*
 * Runs the ad networks for the game: it reads the ad settings, asks for consent, creates one
 * adapter per network and keeps ads requested for the banner, interstitial, rewarded video and app
 * open formats. Awake copies the installed services and settings, which Init then uses to build
 * the adapter map. The long waits are routines that span frames, and each format's requesting flag
 * keeps a second request from starting beside a running one. Update repeats requests for formats
 * that have nothing loaded, and focus and pause changes are passed on to the networks.
 */
#include "game/ads/AdManager.h"

#include <optional>

#include "engine/core/Time.h"
#include "engine/routine/Completion.h"
#include "engine/scene/Scene.h"
#include "game/ads/Admob.h"
#include "game/ads/IronSourceAds.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/GameSettings.h"

namespace Vantor::Ads {

using engine::Completion;
using engine::NextFrame;
using engine::RealSeconds;
using engine::Seconds;
using engine::Until;
using Quarn::Consts;
using Quarn::Logger;
using Quarn::PrefsUtils;

namespace {
// The formats are requested a little apart, so the networks are not asked all at once.
constexpr float kRequestSpacing = 2;
// A round of banner requests that none answered waits this long before the next.
constexpr float kBannerRetryWait = 1;

// A function-local static is built on first use, so services can be installed from other start-up
// code whatever the order of static initialisation.
AdServices& Installed() {
    static AdServices services;
    return services;
}
}  // namespace

// Call this before the manager's Awake, which takes its own copy: a later install does not reach a
// manager already awake. The returned previous set lets the caller put it back.
AdServices InstallAdServices(const AdServices& services) {
    AdServices previous = Installed();
    Installed() = services;
    return previous;
}

const AdServices& InstalledAdServices() { return Installed(); }

// ---------------------------------------------------------------- engine hooks

void AdManager::Awake() {
    Quarn::Singleton<AdManager>::Awake();
    // The base Awake can leave this object destroyed; such an instance must not go on to read
    // services and settings.
    if (destroyed()) return;
    m_Services = InstalledAdServices();
    AdSettingsResult read = ReadAdSettings(Quarn::CurrentSettings().ads);
    if (!read.error.empty()) Logger::e({"[AdManager] Bad ad settings, the defaults stand:", read.error});
    m_AdSetting = read.settings.adSetting;
    m_AdUnitSettings = read.settings.adUnitSettings;
    m_HeaderBiddingSetting = read.settings.headerBidding;
}

void AdManager::Start() { SubscribeAppState(); }

// Called from both Start and Init, whichever comes first. m_AppStateSource doubles as the "already
// subscribed" mark and as the source ReleaseMembers unsubscribes from, so a second call adds no
// second listener.
void AdManager::SubscribeAppState() {
    if (m_AppStateSource || !m_Services.mobileAds) return;
    m_AppStateSource = m_Services.mobileAds;
    m_AppStateToken =
        m_AppStateSource->AddAppStateListener(m_Guard.Wrap([this](AppState state) { OnAppStateChanged(state); }));
}

void AdManager::Update() {
    HandleShowingRewardedVideoStates();
    HandleShowingInterstitialStates();
    HandleShowingAppOpenStates();
    // Placed after the three show handlers, so the check reads the show states as they stand after
    // this frame's handling.
    CheckAdsStatusFrequently();
    HandleShowingBanner();
}

void AdManager::OnApplicationFocus(bool hasFocus) {
    Logger::d({"[AdManager] OnApplicationFocus, has focus:", hasFocus});
    // A network inside the game hears of it from us, first: its Foreground sees the screen
    // type the player comes back with, before the lines below put it back to NORMAL.
    if (m_Services.appState) m_Services.appState->OnFocus(hasFocus);
    AdHost* gm = Game();
    // Before the adapter map exists, or while the game is starting up, a return of focus requests
    // nothing and ends no holds.
    if (!hasFocus || !m_HasAdControllerMap || !gm || gm->AdHostStartingUp()) return;
    // Back from an ad or another screen of ours: nothing to ask for.
    if (gm->AdHostScreenType() == Quarn::ScreenType::NORMAL) {
        if (!IsInterstitialLoaded() && m_Interstitial.state == ShowInterstitialStates::None) RequestInterstitial();
        if (!IsRewardedVideoLoaded()) RequestRewardedVideo();
        if (!IsAppOpenAdLoaded()) RequestAppOpenAd();
    }
    // The holds end after the screen type was tested above. Ended earlier, they would make a
    // return from an ad look like NORMAL and set off requests.
    gm->AdHostEndScreenTypeHolds();
}

void AdManager::OnApplicationPause(bool paused) {
    if (m_Services.appState) m_Services.appState->OnPause(paused);
    for (auto& [provider, controller] : m_AdControllers)
        if (controller) controller->OnApplicationPause(paused);
}

void AdManager::ReleaseMembers() {
    // Revoked first, so that callbacks wrapped by the guard are cut off before the members they
    // use are released below.
    m_Guard.Revoke();
    m_ConsentTimeHold.Release();
    m_Interstitial.hold.Release();
    m_AppOpenAd.hold.Release();
    m_RewardedVideo.hold.Release();
    m_ClickedAdHold.Release();
    // Adapters are disposed while the rest of the map still stands, and destroyed together by the
    // clear that follows.
    for (auto& [provider, controller] : m_AdControllers)
        if (controller) controller->Dispose();
    m_AdControllers.clear();
    if (m_AppStateSource) m_AppStateSource->RemoveAppStateListener(m_AppStateToken);
    m_AppStateSource = nullptr;
    onWatchVideoReward.Clear();
    onClosedInterstitial.Clear();
    onAdsClicked.Clear();
    m_AdUnitSettings.clear();
    Quarn::Singleton<AdManager>::ReleaseMembers();
}

// ---------------------------------------------------------------- set-up

void AdManager::Init() {
    // The flag is set before any waiting begins, so a second call during the consent question
    // cannot start a second DoInit.
    if (m_InitStarted) return;
    m_InitStarted = true;
    if (!m_Services.Any()) {
        // No ad network on this platform: only the platform's ad set-up is waited for.
        Quarn::Services().InitializeAds(m_Guard.Wrap([this] {
            m_HasInitialized = true;
            Logger::d({"[AdManager] Initialised with no ad network"});
        }));
        return;
    }
    SubscribeAppState();
    StartRoutine(DoInit());
}

// Works in three steps across frames: consent with the game's time stopped, then the adapters,
// then a wait until one of them is ready. m_HasInitialized turns true at the end, in FinishInit.
engine::Routine AdManager::DoInit() {
    m_AdControllers.clear();
    m_HasAdControllerMap = true;
    bool googleEnabled = true;
    // Scaled time stands still while the player answers the consent question.
    m_ConsentTimeHold = scene().time().HoldTimeScale("consent question", 0);
    if (IUserConsentService* consent = m_Services.consent) {
        Completion<std::optional<FormError>> updated;
        consent->Update(ConsentRequestParameters{false}, updated.callback());
        const std::optional<FormError> updateError = co_await updated;
        if (updateError) {
            Logger::e({"Ad Checking Consent", updateError->errorCode, " | ErrorMessage: ", updateError->message});
            m_ConsentAnswer = ConsentAnswer::Failed;
        } else {
            Completion<std::optional<FormError>> dismissed;
            consent->LoadAndShowConsentFormIfRequired(dismissed.callback());
            const std::optional<FormError> formError = co_await dismissed;
            if (formError) {
                Logger::e({"Ad Loading Consent", formError->errorCode, " | ErrorMessage: ", formError->message});
                m_ConsentAnswer = ConsentAnswer::Failed;
            } else {
                // The one place googleEnabled can turn false. It decides on the Admob adapter
                // alone; the mediation adapter is created either way.
                googleEnabled = consent->CanRequestAds();
                Logger::d({"Did user consent information?? ", googleEnabled});
                m_ConsentAnswer = googleEnabled ? ConsentAnswer::Allowed : ConsentAnswer::Refused;
            }
        }
    }
    // Every consent branch, including having no consent service, comes through here, so the game's
    // time starts again before the wait for the networks.
    m_ConsentTimeHold.Release();

    CreateAdapters(googleEnabled);
    // No time limit: the game manager stops waiting on its own. With no adapter at all there
    // is nothing to wait for.
    while (!m_AdControllers.empty() && !AnyAdapterInitialized()) co_await NextFrame();
    FinishInit();
}

void AdManager::CreateAdapters(bool googleEnabled) {
    if (googleEnabled && m_Services.mobileAds) {
        auto admob = std::make_unique<Admob>(*m_Services.mobileAds);
        // The raw pointer is taken before the move empties admob. Storing the adapter ahead of its
        // Init means a lookup through this manager during Init already finds it.
        IAdController* adapter = admob.get();
        m_AdControllers[AdProvider::Admob] = std::move(admob);
        adapter->Init(*this, GetAdUnitSettingByProvider(AdProvider::Admob));
    }
    if (m_Services.mediation) {
        auto ironSource =
            std::make_unique<IronSourceAds>(*m_Services.mediation, m_Services.headerBidding, m_HeaderBiddingSetting);
        IAdController* adapter = ironSource.get();
        m_AdControllers[AdProvider::IronSource] = std::move(ironSource);
        adapter->Init(*this, GetAdUnitSettingByProvider(AdProvider::IronSource));
    }
}

bool AdManager::AnyAdapterInitialized() const {
    for (const auto& [provider, controller] : m_AdControllers)
        if (controller && controller->pIsInitialized()) return true;
    return false;
}

void AdManager::FinishInit() {
    SetupRewardedVideoLimitProperties();
    m_Banner.requesting = false;
    m_Interstitial.requesting = false;
    m_RewardedVideo.requesting = false;
    m_HasInitialized = true;
}

// The pointer points into m_AdUnitSettings, so it holds until that vector is changed or cleared in
// ReleaseMembers. With two entries for one provider the first wins; null means no entry.
const BaseAdUnitSetting* AdManager::GetAdUnitSettingByProvider(AdProvider provider) const {
    for (const BaseAdUnitSetting& setting : m_AdUnitSettings)
        if (setting.Provider == provider) return &setting;
    Logger::w({"[AdManager] No unit settings for", ProviderToString(provider), "- its unit ids are empty"});
    return nullptr;
}

// ---------------------------------------------------------------- requests

void AdManager::RequestAds() { StartRoutine(DoRequestAds()); }

// Staggers the first round in real time, which runs on even when the time scale is 0: app open at
// 0 s, interstitial at 2 s, rewarded video at 4 s. No banner is requested here; setting
// pAllowingBanner lets CheckAdsStatusFrequently do that.
engine::Routine AdManager::DoRequestAds() {
    AdHost* gm = Game();
    pAllowingBanner = gm && gm->AdHostDidShowTutorial();
    const bool firstOpen = PrefsUtils::GetBool(Consts::PREFS_ENABLE_APP_OPEN_AD_FIRST_OPEN, false);
    Logger::d({"Request Ads - Did show tutorial: ", pAllowingBanner, " | Enable App Open Ad First Open: ", firstOpen});
    RequestAppOpenAd();
    co_await RealSeconds(kRequestSpacing);
    RequestInterstitial();
    co_await RealSeconds(kRequestSpacing);
    RequestRewardedVideo();
}

void AdManager::RequestBanner(float delayTime, bool /*force*/) {
    if (!pAllowingBanner || m_Banner.requesting || !BannersEnabled()) return;
    // requesting is set only after the delay in DoRequestBanner, so a call during that delay gets
    // this far. It stops the waiting routine and starts over with the new delay.
    if (m_Banner.request) StopRoutine(m_Banner.request);
    m_Banner.request = StartRoutine(DoRequestBanner(delayTime));
}

void AdManager::RequestInterstitial() {
    // An interstitial on its way to or from the screen also blocks the request, not just one being
    // loaded.
    if (m_Interstitial.requesting || m_Interstitial.state != ShowInterstitialStates::None) return;
    m_Interstitial.request = StartRoutine(
        DoRequestFormat(m_Interstitial, m_AdSetting.InterstitialAdPriority, &IAdController::RequestInterstitial));
}

void AdManager::RequestRewardedVideo() {
    if (m_RewardedVideo.requesting) return;
    m_RewardedVideo.request = StartRoutine(
        DoRequestFormat(m_RewardedVideo, m_AdSetting.RewardedVideoAdPriority, &IAdController::RequestRewardedVideo));
}

void AdManager::RequestAppOpenAd() {
    if (m_AppOpenAd.requesting) return;
    if (m_AppOpenAd.request) StopRoutine(m_AppOpenAd.request);
    m_AppOpenAd.request =
        StartRoutine(DoRequestFormat(m_AppOpenAd, m_AdSetting.AppOpenAdPriority, &IAdController::RequestAppOpenAd));
}

// Two passes over the networks; each network is waited for until it answers, however long.
engine::Routine AdManager::DoRequestBanner(float delayTime) {
    co_await Seconds(delayTime);
    Logger::d("Start requesting banner!");
    m_Banner.requesting = true;
    bool loaded = false;
    for (int pass = 0; pass < kBannerPasses && !loaded; ++pass) {
        for (AdProvider provider : m_AdSetting.BannerAdPriority) {
            IAdController* adapter = Adapter(provider);
            if (!adapter) continue;
            // A fresh Completion for each network, so each answer belongs to the request just
            // made.
            Completion<bool> answered;
            adapter->RequestBanner(answered.callback(), false);
            loaded = co_await answered;
            if (loaded) break;
        }
        if (!loaded) co_await Seconds(kBannerRetryWait);
    }
    // requesting stays true until start-up is over, or for one more frame, which keeps the status
    // check from asking for another banner in between.
    if (loaded) {
        if (GameStartingUp())
            co_await Until([] { return !GameStartingUp(); });
        else
            co_await NextFrame();
    }
    m_Banner.requesting = false;
}

// One pass over the networks: each gets 15 s of real time to report a load; a failure does
// not end its wait early.
engine::Routine AdManager::DoRequestFormat(FormatRecord& format, const std::vector<AdProvider>& priority,
                                           Request request) {
    // format and priority are references used across many frames, so callers must pass members of
    // the manager; a temporary list would be gone at the first wait.
    format.requesting = true;
    for (AdProvider provider : priority) {
        IAdController* adapter = Adapter(provider);
        if (!adapter) continue;
        // The flag is shared with the callback, so an answer that comes after the time limit still
        // has somewhere to write. By then the loop has moved on and ignores it. With two networks
        // that never report a load, the pass takes about 30 s.
        auto outcome = std::make_shared<bool>(false);
        const double askedAt = Now();
        (adapter->*request)([outcome](bool loaded) { *outcome = loaded; });
        while (!*outcome && Now() - askedAt < kNetworkLoadLimit) co_await NextFrame();
        if (*outcome) break;
    }
    format.requesting = false;
}

// ---------------------------------------------------------------- status check

void AdManager::CheckAdsStatusFrequently() {
    if (!m_HasInitialized || m_AdControllers.empty() || !NetworkReachable()) return;
    const double now = time().timeSinceLevelLoad();
    // The time is stamped only after a full check. Frames turned away above, for example with no
    // network, leave it alone, so a check that fell due meanwhile runs on the first frame that
    // gets through.
    if (now - _checkedAdsStatusTime < kStatusCheckInterval) return;
    if (pAllowingBanner && !m_Banner.requesting && !IsBannerLoaded()) RequestBanner(0, false);
    if (m_Interstitial.state == ShowInterstitialStates::None && !m_Interstitial.requesting && !IsInterstitialLoaded())
        RequestInterstitial();
    // Rewarded video is left alone while one is showing, since the ad in use may no longer count
    // as loaded.
    if (!m_RewardedVideo.showing && !m_RewardedVideo.requesting && !IsRewardedVideoLoaded()) RequestRewardedVideo();
    if (!m_AppOpenAd.requesting && !IsAppOpenAdLoaded()) RequestAppOpenAd();
    _checkedAdsStatusTime = now;
}

// With no probe installed the network counts as reachable, so the requests go ahead.
bool AdManager::NetworkReachable() const { return !m_Services.isNetworkReachable || m_Services.isNetworkReachable(); }

// ---------------------------------------------------------------- lookups

IAdController* AdManager::Adapter(AdProvider provider) const {
    auto it = m_AdControllers.find(provider);
    return it == m_AdControllers.end() ? nullptr : it->second.get();
}

// Walks the priority list in order and returns the first adapter that passes. A null loaded skips
// that test, so any existing adapter will do, which is how AnyAdapter uses it. which is written
// only when an adapter is found.
IAdController* AdManager::FirstLoaded(const std::vector<AdProvider>& priority, bool (IAdController::*loaded)() const,
                                      AdProvider* which) const {
    for (AdProvider provider : priority) {
        IAdController* adapter = Adapter(provider);
        if (!adapter || (loaded && !(adapter->*loaded)())) continue;
        if (which) *which = provider;
        return adapter;
    }
    return nullptr;
}

bool AdManager::AnyAdapter(const std::vector<AdProvider>& priority) const {
    return FirstLoaded(priority, nullptr) != nullptr;
}

// Takes ownership and replaces an adapter already held for that provider. Setting the map flag
// lets the focus handling run without DoInit having built the map.
void AdManager::SetAdController(AdProvider provider, std::unique_ptr<IAdController> controller) {
    m_AdControllers[provider] = std::move(controller);
    m_HasAdControllerMap = true;
}

// Real time, so the network wait in DoRequestFormat still runs out while the time scale is 0.
double AdManager::Now() const { return time().realtimeSinceStartup(); }

AdHost* AdManager::Game() { return CurrentAdHost(); }

// No host counts as not starting up, so the banner routine's wait ends even if the game goes away
// meanwhile.
bool AdManager::GameStartingUp() {
    AdHost* gm = Game();
    return gm && gm->AdHostStartingUp();
}

// Without a host the caller's hold is left as it was; with one, the new token replaces whatever
// the hold had.
void AdManager::HoldScreenType(engine::HoldToken& hold, Quarn::ScreenType type, const char* reason) {
    if (AdHost* gm = Game()) hold = gm->AdHostHoldScreenType(type, reason);
}

// The preference defaults to false, so RequestBanner does nothing until something has turned it
// on.
bool AdManager::BannersEnabled() { return PrefsUtils::GetBool(Consts::PREFS_ENABLE_BANNER_ADS, false); }

}  // namespace Vantor::Ads
