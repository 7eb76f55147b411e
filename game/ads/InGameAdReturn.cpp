#include "game/ads/InGameAdReturn.h"

#include "game/match/GameManager.h"

namespace Vantor::Ads {

void ReturnFromInGameAd() {
    if (!Quarn::GameManager::s_InstanceExists()) return;
    Quarn::GameManager* game = Quarn::GameManager::Instance();
    const Quarn::ScreenType type = game->screenType();
    if (type == Quarn::ScreenType::SHOWING_ADS || type == Quarn::ScreenType::CLICKED_ADS)
        game->SetScreenType(Quarn::ScreenType::NORMAL);
}

bool GameStartingUp() {
    return Quarn::GameManager::s_InstanceExists() && Quarn::GameManager::Instance()->pState() == Quarn::GameState::StartUp;
}

}  // namespace Vantor::Ads
