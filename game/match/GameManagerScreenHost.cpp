// The game manager as the screens' host: the same screen-type holds, touch and match steps its
// public operations name.
#include <utility>

#include "game/match/GameManager.h"
#include "game/match/PlayerInput.h"

namespace Quarn {

engine::HoldToken GameManager::ScreenHostHoldScreenType(ScreenType type, std::string reason) {
    return SetScreenType(type, std::move(reason));
}

void GameManager::ScreenHostEnableBoardTouch(bool enable) {
    if (PlayerInput* touch = input()) touch->EnableTouch(enable);
}

bool GameManager::MatchInPlay() const { return pState() == GameState::Playing; }

void GameManager::MatchShowPausePopup() { ShowPausePopup(); }

void GameManager::MatchReplay(PreloadGameType preloadGameType) { Replay(preloadGameType); }

void GameManager::MatchReplayAfterGameOver() { ReplayAfterGameOver(); }

void GameManager::MatchShowLeaderboard() { ShowLeaderboard(); }

void GameManager::MatchShowRating(int type) { ShowRating(type); }

}  // namespace Quarn
