// Preload is the only behaviour of the scene a run starts in: it loads the "GamePlay" scene.
// It asks on its first frame rather than in its creation hook, so the load is queued to the
// end of that frame and never tears down the scene whose creation hooks are still running.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
}

namespace Quarn {

inline constexpr const char* kPreloadSceneName = "Preload";

class Preload : public BaseBehaviour {
public:
    void Start() override;
};

// The preload scene: one object carrying Preload.
void BuildPreloadScene(engine::Scene& scene);

}  // namespace Quarn
