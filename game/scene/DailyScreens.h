// DailyScreens wires the daily challenge's screens into the match scene: the header's calendar
// button opens the daily screen, whose overview (today, the month's results, the streaks) and
// Play come from the daily side, and the game-over screen and the share card learn from it
// whether the match that ended was a daily. Called once by the scene builder.
#pragma once

namespace engine {
class Scene;
}

namespace Quarn {

class GUIMenu;
class GUIGameOver;

void WireDailyScreens(engine::Scene& scene, GUIMenu& menu, GUIGameOver& gameOver);
// Opens the daily screen once the match first comes into play (after the start-up and any
// tutorial): where a run that asked for today's challenge lands.
void OpenDailyScreenOnceInPlay(engine::Scene& scene);

}  // namespace Quarn
