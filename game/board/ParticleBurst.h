// ParticleBurst is the engine-less stand-in for a particle system: a handful of sprite children
// thrown out of the object's position each time the object becomes active, pulled down by
// gravity, spinning and fading. Each particle bounces once off a floor line below the burst's
// origin; that bounce is its collision, reported to m_OnCollision. Moves on scaled time in
// Update. It owns nothing: the shard children belong to its object (built once by the template
// through Build), the sprite is shared.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "game/art/ArtBook.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class ParticleBurst : public BaseBehaviour {
public:
    struct Particle {
        engine::Node* node = nullptr;                // a child of the burst's object
        engine::SpriteRenderer* renderer = nullptr;  // on that child
        engine::Vec2 velocity;                       // units per second, local to the burst
        float spin = 0;                              // degrees per second
        bool bounced = false;
    };

    // --- authored tuning ---
    float m_Gravity = 18;                     // units per second squared, downwards
    float m_MinSpeed = 3, m_MaxSpeed = 6;     // launch speed, units per second
    float m_MinAngle = 30, m_MaxAngle = 150;  // launch direction, degrees from +x: an upward fan
    float m_FloorDepth = 1.5f;                // the floor line lies this far below the origin
    float m_Bounce = 0.35f;                   // share of the falling speed the bounce keeps
    float m_LifeTime = 1.2f;                  // seconds to fade out
    // Called once per collision (a particle's bounce).
    std::function<void()> m_OnCollision;

    // Makes `count` shard children showing `sprite` at `sortingOrder`; the template calls it once.
    void Build(SpritePtr sprite, int count, int sortingOrder);

    // Throws every particle out again from the origin.
    void OnEnable() override;
    void Update() override;

    const std::vector<Particle>& particles() const { return m_Particles; }
    float age() const { return m_Age; }

protected:
    void ReleaseMembers() override;

private:
    void Launch(Particle& p);
    void Move(Particle& p, float dt);

    std::vector<Particle> m_Particles;
    float m_Age = 0;
    bool m_Hidden = false;  // motion is reduced: the burst is over before it shows
};

}  // namespace Quarn
