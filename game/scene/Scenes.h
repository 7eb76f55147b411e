// Scenes registers the game's scenes with the engine and loads the first one.
#pragma once

#include <functional>
#include <optional>

#include "game/rules/DailyChallenge.h"
#include "game/rules/Replay.h"

namespace engine {
class Scene;
}

namespace Quarn {

// What the scenes take from a run's options.
struct SceneOptions {
    bool debug = false;                    // the debug read-outs are shown
    bool canQuit = true;                   // the app may close itself (the quit panel offers it)
    std::optional<CalendarDay> date;       // the daily challenge's today (--date); none: the clock
    std::optional<ReplayDocument> replay;  // played back once the match is in play (--replay)
    bool openDaily = false;                // the daily screen opens once the match is in play
    // How the run stops watching a replay: it gives the player's own store back. Given, a
    // watched replay ends on an offer of today's challenge, which calls it before the match
    // scene is built again with the daily screen open.
    std::function<void()> leaveWatching;
};

// Registers every scene and loads the one a run starts with.
void StartGame(engine::Scene& scene, const SceneOptions& options);

}  // namespace Quarn
