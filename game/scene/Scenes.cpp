#include "game/scene/Scenes.h"

#include "engine/scene/Scene.h"
#include "game/scene/PlaceholderScene.h"

namespace Quarn {

void StartGame(engine::Scene& scene, const AppOptions& /*options*/) {
    scene.RegisterScene("Placeholder", BuildPlaceholderScene);
    scene.LoadScene("Placeholder");
}

}  // namespace Quarn
