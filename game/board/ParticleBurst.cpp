/*
 * Simulates a small burst by hand: Build makes the shards once, OnEnable launches them anew, and
 * Update moves and fades them each frame. The shards are reused between activations, so Launch
 * resets position, rotation, scale, alpha and the bounce flag.
 */
#include "game/board/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "game/foundation/Motion.h"

namespace Quarn {

void ParticleBurst::Build(SpritePtr sprite, int count, int sortingOrder) {
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* shard = scene().CreateObject("Shard", &sceneObject().node());
        auto* renderer = shard->AddComponent<engine::SpriteRenderer>(sprite);
        renderer->SetSortingOrder(sortingOrder);
        // The shard has no throw yet; OnEnable gives it one, so Build has to run before the
        // activation that should show it.
        m_Particles.push_back({&shard->node(), renderer, {}, 0, false});
    }
}

void ParticleBurst::OnEnable() {
    m_Age = 0;
    // With motion reduced the shards fly unseen: their bounces still sound.
    m_Hidden = Motion::Reduced();
    for (Particle& p : m_Particles) Launch(p);
}

void ParticleBurst::Launch(Particle& p) {
    engine::Random& random = scene().random();
    float angle = random.Range(m_MinAngle, m_MaxAngle) * engine::kDeg2Rad;
    float speed = random.Range(m_MinSpeed, m_MaxSpeed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.spin = random.Range(-360.0f, 360.0f);
    p.bounced = false;
    p.node->SetLocalPosition({0, 0, 0});
    p.node->SetLocalRotation(0);
    p.node->SetLocalScale(random.Range(0.5f, 1.0f));
    p.renderer->SetAlpha(m_Hidden ? 0 : 1);
}

void ParticleBurst::Update() {
    float dt = time().deltaTime();
    m_Age += dt;
    // Fades in a straight line: at age 0.3 of a 1.2 second life alpha is 0.75. The lifetime test
    // also keeps a zero life from dividing by zero.
    float alpha = m_LifeTime > 0 && !m_Hidden ? std::clamp(1 - m_Age / m_LifeTime, 0.0f, 1.0f) : 0;
    for (Particle& p : m_Particles) {
        Move(p, dt);
        p.renderer->SetAlpha(alpha);
    }
}

void ParticleBurst::Move(Particle& p, float dt) {
    p.velocity.y -= m_Gravity * dt;
    engine::Vec3 pos = p.node->localPosition() + engine::Vec3{p.velocity * dt};
    p.node->SetLocalRotation(p.node->localRotation() + p.spin * dt);
    // Testing for downward speed keeps a rising shard from counting as a hit. With a bounce of
    // 0.35, a shard falling at 10 leaves the floor at 3.5 upwards and keeps 0.6 of its sideways
    // speed.
    if (!p.bounced && p.velocity.y < 0 && pos.y <= -m_FloorDepth) {
        // After its one bounce a particle falls through the floor and out of sight.
        pos.y = -m_FloorDepth;
        p.velocity = {p.velocity.x * 0.6f, -p.velocity.y * m_Bounce};
        p.bounced = true;
        p.node->SetLocalPosition(pos);
        if (m_OnCollision) m_OnCollision();
        return;
    }
    p.node->SetLocalPosition(pos);
}

void ParticleBurst::ReleaseMembers() {
    m_Particles.clear();
    m_OnCollision = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
