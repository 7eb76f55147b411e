// PlaceholderScene is the picture shown until the game scene exists: a backdrop, a few cells
// that bob gently and the game's name, all drawn by the engine from code.
#pragma once

namespace engine {
class Scene;
}

namespace Quarn {

void BuildPlaceholderScene(engine::Scene& scene);

}  // namespace Quarn
