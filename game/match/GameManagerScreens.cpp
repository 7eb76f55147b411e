// The game manager's calls into the end-of-match screens.
#include "game/match/GameManager.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"

namespace Quarn {

void GameManager::ShowHighscoreCelebration(std::function<void()> onCompleted) {
    if (m_Highscore) m_Highscore->Show(std::move(onCompleted));
    else if (onCompleted) onCompleted();
}

void GameManager::ShowGameOverScreen(int score, int highscore) {
    if (m_GameOver) m_GameOver->Show(score, highscore);
}

}  // namespace Quarn
