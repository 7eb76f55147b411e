/*
 * Creates and configures the leaderboard screen, then gives it three callbacks, so the service
 * client, the day and the best scores are looked up each time one is called, not when the scene is
 * built.
 */
#include "game/scene/LeaderboardScreen.h"

#include "game/match/DailyMode.h"
#include "game/match/EndlessBests.h"
#include "game/match/GameManager.h"
#include "game/rules/DailyChallenge.h"
#include "game/screens/GUILeaderboard.h"
#include "game/services/PlatformServices.h"

namespace Quarn {

GUILeaderboard* MakeLeaderboardScreen(engine::Scene& scene) {
    GUILeaderboard* screen = GUILeaderboard::Create(scene);
    screen->Configure();
    screen->m_Client = [] { return Services().Leaderboard(); };
    screen->m_Today = [] {
        const DailyMode clock;
        // Without a game manager, a default DailyMode supplies the day.
        const CalendarDay today =
            GameManager::s_InstanceExists() ? GameManager::Instance()->daily().Today() : clock.Today();
        return DailyChallenge::DateText(today);
    };
    screen->m_Bests = [] {
        std::vector<GUILeaderboard::Best> bests;
        for (const EndlessBests::Entry& e : EndlessBests::Load()) bests.push_back({e.score, e.date});
        return bests;
    };
    return screen;
}

}  // namespace Quarn
