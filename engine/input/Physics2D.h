// Physics2D answers point queries against the scene's active 2D colliders: which collider (and
// so which tagged object) lies under a world point. When several overlap, the one whose object
// was created last wins, as the newest object is drawn on top.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Scene;

struct PointHit {
    Collider2D* collider = nullptr;
    explicit operator bool() const { return collider != nullptr; }
    const std::string& tag() const;
};

class Physics2D {
public:
    explicit Physics2D(Scene& scene) : scene_(scene) {}
    PointHit OverlapPoint(Vec2 worldPoint) const;

private:
    Scene& scene_;
};

}  // namespace engine
