// LeaderboardScreen makes the leaderboard screen for the match scene and wires what it reads:
// the score service's client of the installed services (none when the settings name no
// service), today's day from the daily side and the player's best endless scores. Called once
// by the scene builder, which hands the screen to the game manager and the back key.
#pragma once

namespace engine {
class Scene;
}

namespace Quarn {

class GUILeaderboard;

GUILeaderboard* MakeLeaderboardScreen(engine::Scene& scene);

}  // namespace Quarn
