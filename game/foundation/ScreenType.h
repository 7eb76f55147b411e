// Why the app may lose focus next: the game manager holds it, the ad layer reads it when focus
// comes back. Below both rooms so the ad layer need not know the match.
#pragma once

namespace Quarn {

enum class ScreenType { NORMAL = 0, SHOWING_ADS = 1, CLICKED_ADS = 2, RATING = 3, POLICY = 4, LEADERBOARD = 5 };

}  // namespace Quarn
