#include "game/scene/Scenes.h"

#include "engine/scene/Scene.h"
#include "game/scene/GamePlayScene.h"
#include "game/scene/PlaceholderScene.h"
#include "game/scene/Preload.h"

namespace Quarn {

void StartGame(engine::Scene& scene, const AppOptions& options) {
    scene.RegisterScene("Placeholder", BuildPlaceholderScene);
    const bool debug = options.debug, canQuit = options.canQuit;
    scene.RegisterScene(kGamePlaySceneName, [debug, canQuit](engine::Scene& s) { BuildGamePlayScene(s, debug, canQuit); });
    scene.RegisterScene(kPreloadSceneName, [](engine::Scene& s) { BuildPreloadScene(s); });
    scene.LoadScene(kPreloadSceneName);
}

}  // namespace Quarn
