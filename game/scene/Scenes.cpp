#include "game/scene/Scenes.h"

#include <memory>
#include <utility>

#include "engine/scene/Scene.h"
#include "game/match/ReplayPlayback.h"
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
    // A replay is watched once: a later load of the scene plays on as usual.
    auto replay = std::make_shared<std::optional<ReplayDocument>>(options.replay);
    scene.RegisterScene(kGamePlaySceneName, [debug, canQuit, today, replay](engine::Scene& s) {
        BuildGamePlayScene(s, debug, canQuit, today);
        if (*replay) ReplayPlayback::Create(s, *std::exchange(*replay, std::nullopt));
    });
    scene.RegisterScene(kPreloadSceneName, [](engine::Scene& s) { BuildPreloadScene(s); });
    scene.LoadScene(kPreloadSceneName);
}

}  // namespace Quarn
