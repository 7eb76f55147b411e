/*
 * Tests world points against each shape in its own frame, where size and radius apply unscaled.
 */
#include "engine/input/Collider2D.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Vec2 Collider2D::ToLocal(Vec2 worldPoint) const { return node().InverseTransformPoint(Vec3(worldPoint)).xy() - offset; }

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    Vec2 p = ToLocal(worldPoint);
    // Size spans both sides of the centre; the edge counts as inside.
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
    return ToLocal(worldPoint).SqrLength() <= radius * radius;
}

}  // namespace engine
