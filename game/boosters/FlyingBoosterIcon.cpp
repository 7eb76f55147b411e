/*
 * Builds the pooled booster icon and switches its trail on and off. MakePrefab returns a name and
 * a builder; the builder adds the icon's renderer, a child object for the trail and this
 * behaviour, which borrows that child.
 */
#include "game/boosters/FlyingBoosterIcon.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/art/BoosterArt.h"

namespace Quarn {

void FlyingBoosterIcon::EnableTrail(bool enable) {
    if (_trail) _trail->SetActive(enable);
}

bool FlyingBoosterIcon::trailEnabled() const { return _trail && _trail->activeSelf(); }

void FlyingBoosterIcon::ReleaseMembers() {
    _trail = nullptr;
    BaseBehaviour::ReleaseMembers();
}

engine::Prefab FlyingBoosterIcon::MakePrefab(BoosterType type) {
    // Any kind other than SWITCH and BOMB takes the name "RotateIcon".
    const std::string name = type == BoosterType::SWITCH ? "SwitchIcon"
                             : type == BoosterType::BOMB ? "BombIcon"
                                                         : "RotateIcon";
    // The builder can run long after MakePrefab has returned, so it captures the kind by value.
    return {name, [type](engine::SceneObject& object) {
                const BoosterArt& art = ArtBook::Shared().Boosters();
                object.AddComponent<engine::SpriteRenderer>(art.FlyingIcon(type))->SetSortingOrder(kSortingOrder);
                engine::SceneObject* trail = object.scene().CreateObject("Trail", &object.node());
                // One order below the icon, so the larger glow stays behind it.
                trail->AddComponent<engine::SpriteRenderer>(art.flyingTrail)->SetSortingOrder(kSortingOrder - 1);
                trail->node().SetLocalScale(1.3f);
                // A new icon starts without its trail; EnableTrail turns it on.
                trail->SetActive(false);
                object.AddComponent<FlyingBoosterIcon>()->_trail = trail;
            }};
}

}  // namespace Quarn
