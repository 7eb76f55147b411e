#include "game/scene/Scenes.h"

#include "engine/scene/Scene.h"
#include "game/scene/GamePlayScene.h"
#include "game/scene/PlaceholderScene.h"
#include "game/scene/Preload.h"
#include "game/services/PlatformServices.h"

namespace Quarn {

void StartGame(engine::Scene& scene, const SceneOptions& options) {
    // The services hear of focus too: what waits to go is sent before the app may be ended.
    scene.AddFocusListener([](bool hasFocus) { Services().ApplicationFocus(hasFocus); });
    scene.RegisterScene("Placeholder", BuildPlaceholderScene);
    const bool debug = options.debug, canQuit = options.canQuit;
    const std::optional<CalendarDay> today = options.date;
    scene.RegisterScene(kGamePlaySceneName,
                        [debug, canQuit, today](engine::Scene& s) { BuildGamePlayScene(s, debug, canQuit, today); });
    scene.RegisterScene(kPreloadSceneName, [](engine::Scene& s) { BuildPreloadScene(s); });
    scene.LoadScene(kPreloadSceneName);
}

}  // namespace Quarn
