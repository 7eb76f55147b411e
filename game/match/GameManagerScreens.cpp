// The game manager's calls into the end-of-match screens.
#include "game/match/GameManager.h"

namespace Quarn {

// The screens are being built: until then the celebration is over at once and the game-over
// screen shows nothing.
void GameManager::ShowHighscoreCelebration(std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}

void GameManager::ShowGameOverScreen(int /*score*/, int /*highscore*/) {}

}  // namespace Quarn
