#include "game/ads/InGameAdReturn.h"

#include "game/match/GameManager.h"

namespace Vantor::Ads {

void ReturnFromInGameAd() {
    if (!Quarn::GameManager::s_InstanceExists()) return;
    Quarn::GameManager::Instance()->EndAdScreenTypeHolds();
}

bool GameStartingUp() {
    return Quarn::GameManager::s_InstanceExists() && Quarn::GameManager::Instance()->pState() == Quarn::GameState::StartUp;
}

}  // namespace Vantor::Ads
