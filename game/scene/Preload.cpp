#include "game/scene/Preload.h"

#include "engine/scene/Scene.h"
#include "game/scene/GamePlayScene.h"

namespace Quarn {

void Preload::Start() { scene().LoadScene(kGamePlaySceneName); }

void BuildPreloadScene(engine::Scene& scene) {
    engine::Scene::BuildScope scope(scene);
    scene.CreateObject("Preload")->AddComponent<Preload>();
}

}  // namespace Quarn
