/*
 * Builds the booster controller's shared templates as function-local statics, so they are made
 * once and one definition points at them for every caller.
 */
#include "game/boosters/BoosterControllerDefinition.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/art/ArtBook.h"
#include "game/art/BoosterArt.h"
#include "game/boosters/FlyingBoosterIcon.h"

namespace Quarn {

namespace {
constexpr int kFlyingStarOrder = 45;
}

// The definition stores only addresses, so the four templates must be static too; plain locals
// would leave it dangling.
const BoosterControllerDefinition& BoosterControllerDefinition::Default() {
    static const engine::Prefab star{"FlyingStar", [](engine::SceneObject& object) {
                                         object.AddComponent<engine::SpriteRenderer>(ArtBook::Shared().Boosters().star)
                                             ->SetSortingOrder(kFlyingStarOrder);
                                     }};
    static const engine::Prefab rotate = FlyingBoosterIcon::MakePrefab(BoosterType::ROTATE);
    static const engine::Prefab switchIcon = FlyingBoosterIcon::MakePrefab(BoosterType::SWITCH);
    static const engine::Prefab bomb = FlyingBoosterIcon::MakePrefab(BoosterType::BOMB);
    // Filled by position: star, rotate, switch, bomb. All four have the same pointer type, so a
    // swapped pair would still compile.
    static const BoosterControllerDefinition definition{&star, &rotate, &switchIcon, &bomb};
    return definition;
}

}  // namespace Quarn
