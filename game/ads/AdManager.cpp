#include "game/ads/AdManager.h"

#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"

namespace Vantor::Ads {

using Quarn::Logger;
using Quarn::PrefsUtils;

void AdManager::Init() {
    if (m_InitStarted) return;
    m_InitStarted = true;
    Quarn::Services().InitializeAds(m_Guard.Wrap([this] {
        m_HasInitialized = true;
        Logger::d({"[AdManager] Initialised with no ad network"});
    }));
}

void AdManager::RequestAds() {
    auto* gm = Quarn::GameManager::s_InstanceExists() ? Quarn::GameManager::Instance() : nullptr;
    pAllowingBanner = gm && gm->DidShowTutorial();
    bool firstOpen = PrefsUtils::GetBool(Quarn::Consts::PREFS_ENABLE_APP_OPEN_AD_FIRST_OPEN, false);
    Logger::d({"Request Ads - Did show tutorial: ", pAllowingBanner, " | Enable App Open Ad First Open: ", firstOpen});
}

void AdManager::RequestBanner(float /*delayTime*/, bool /*force*/) {}

void AdManager::ShowAppOpenAd() {}

IAdController* AdManager::FirstLoaded(const std::vector<AdProvider>& priority,
                                     bool (IAdController::*loaded)() const) const {
    for (AdProvider provider : priority) {
        auto it = m_AdControllers.find(provider);
        if (it == m_AdControllers.end() || !it->second) continue;
        if (!loaded || (it->second.get()->*loaded)()) return it->second.get();
    }
    return nullptr;
}

bool AdManager::AnyAdapter(const std::vector<AdProvider>& priority) const {
    return FirstLoaded(priority, nullptr) != nullptr;
}

void AdManager::SetAdController(AdProvider provider, std::unique_ptr<IAdController> controller) {
    m_AdControllers[provider] = std::move(controller);
}

void AdManager::ShowInterstitial() {
    if (IAdController* network = FirstLoaded(m_AdSetting.InterstitialAdPriority, &IAdController::IsInterstitialLoaded))
        network->ShowInterstitial();
}

void AdManager::ShowRewardedVideo() {
    IAdController* network = FirstLoaded(m_AdSetting.RewardedVideoAdPriority, &IAdController::IsRewardedVideoLoaded);
    if (!network) {
        onWatchVideoReward.Invoke(false);
        return;
    }
    network->ShowRewardedVideo();
}

void AdManager::ReleaseMembers() {
    m_Guard.Revoke();
    for (auto& [provider, controller] : m_AdControllers)
        if (controller) controller->Dispose();
    m_AdControllers.clear();
    Quarn::Singleton<AdManager>::ReleaseMembers();
}

}  // namespace Vantor::Ads
