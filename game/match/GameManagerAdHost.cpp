// The game manager as the ad layer's host: the same state and screen-type holds the match keeps.
#include <utility>

#include "game/match/GameManager.h"

namespace Quarn {

bool GameManager::AdHostStartingUp() const { return pState() == GameState::StartUp; }

bool GameManager::AdHostDidShowTutorial() const { return DidShowTutorial(); }

ScreenType GameManager::AdHostScreenType() const { return screenType(); }

engine::HoldToken GameManager::AdHostHoldScreenType(ScreenType type, std::string reason) {
    return SetScreenType(type, std::move(reason));
}

void GameManager::AdHostEndScreenTypeHolds() { EndScreenTypeHolds(); }

void GameManager::AdHostEndAdScreenTypeHolds() { EndAdScreenTypeHolds(); }

// Until now any live game manager answered the ad layer; it still does once it is the one.
bool GameManager::AdHostLive() const { return !destroyed() && s_InstanceExists() && Instance() == this; }

}  // namespace Quarn
