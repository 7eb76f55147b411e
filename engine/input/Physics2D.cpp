/*
 * Each query is one pass over the colliders the scene returns, with nothing cached between calls.
 */
#include "engine/input/Physics2D.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/Scene.h"

namespace engine {

const std::string& PointHit::tag() const {
    // Static, so the reference returned for a miss outlives the call.
    static const std::string none;
    return collider ? collider->sceneObject().tag() : none;
}

PointHit Physics2D::OverlapPoint(Vec2 worldPoint) const {
    PointHit best;
    for (Collider2D* c : scene_.FindObjectsOfType<Collider2D>()) {
        if (!c->enabled() || !c->OverlapPoint(worldPoint)) continue;
        if (!best.collider || c->sceneObject().id() > best.collider->sceneObject().id()) best.collider = c;
    }
    return best;
}

}  // namespace engine
