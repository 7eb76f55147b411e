// Scenes registers the game's scenes with the engine and loads the first one.
#pragma once

#include "game/app/CommandLine.h"

namespace engine {
class Scene;
}

namespace Quarn {

// Registers every scene and loads the one a run starts with.
void StartGame(engine::Scene& scene, const AppOptions& options);

}  // namespace Quarn
