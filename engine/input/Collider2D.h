// Collider2D marks an area of the world that point queries can hit (tray slots, buttons drawn
// in the world). The scene object's tag tells callers what was hit. Box and circle shapes,
// placed and scaled by the object's node.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider2D : public Component {
public:
    Vec2 offset;
    // Whether the world point lies inside the shape.
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;

protected:
    // The point in the shape's own frame (node local space, minus the offset).
    Vec2 ToLocal(Vec2 worldPoint) const;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 s) : size(s) {}
    bool OverlapPoint(Vec2 worldPoint) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius(r) {}
    bool OverlapPoint(Vec2 worldPoint) const override;
};

}  // namespace engine
