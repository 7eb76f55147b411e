// GamePlayScene builds the "GamePlay" scene in code, as an editor would author it: the camera,
// the backdrop, the board, the tray with its three touch areas, the header and score keeper,
// the loading, transition and waiting screens, the UI canvas, the sound manager, the remote
// configuration, the game manager with every reference wired, and the touch input.
#pragma once

#include <optional>

#include "game/rules/DailyChallenge.h"

namespace engine {
class Scene;
}

namespace Quarn {

inline constexpr const char* kGamePlaySceneName = "GamePlay";

// `debugLabels` (a --debug run) adds the spawner's read-outs and the pause popup's preset replays;
// without `canQuit` the back key's quit panel has no quit button.
// `today` fixes the daily challenge's today (the run's --date); without it the clock says. It is
// taken by reference: in the browser build a day passed by value lost its year while the scene
// was built (its stack copy was reused under it).
void BuildGamePlayScene(engine::Scene& scene, bool debugLabels = false, bool canQuit = true,
                        const std::optional<CalendarDay>& today = std::nullopt);

}  // namespace Quarn
