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

void AdManager::ShowRewardedVideo() {
    if (!IsRewardedVideoLoaded()) onWatchVideoReward.Invoke(false);
}

void AdManager::ReleaseMembers() {
    m_Guard.Revoke();
    Quarn::Singleton<AdManager>::ReleaseMembers();
}

}  // namespace Vantor::Ads
