/*
 * Animates one fragment from its current position and returns it to the pool. Break and
 * BreakByBomb both take their random values and a half-built sequence from BeginFlight, insert
 * their own moves, and pass the result to Play. Play keeps the sequence in m_Sequence, which the
 * waiting routine polls and OnDespawn kills. The caller must set position and scale first, because
 * both are read when the flight begins.
 */
#include "game/board/BreakBlockAnimation.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/Motion.h"

namespace Quarn {

using engine::Ease;
using engine::Vec3;

void BreakBlockAnimation::Awake() {
    if (!m_Renderer) m_Renderer = sceneObject().GetComponent<engine::SpriteRenderer>();
}

void BreakBlockAnimation::OnDespawn() {
    m_Sequence.Kill();
    StopAllRoutines();
}

void BreakBlockAnimation::ReleaseMembers() {
    m_Renderer = nullptr;
    m_Sequence = {};
    BaseBehaviour::ReleaseMembers();
}

BreakBlockAnimation::Flight BreakBlockAnimation::BeginFlight(SpritePtr sprite, float drift) {
    if (m_Renderer) m_Renderer->SetSprite(std::move(sprite));
    engine::Node& fragment = node();
    fragment.SetLocalRotation(0);
    // The pop is relative to the scale the object was given: at 0.5 it grows to 0.55. Nothing in
    // the sequence undoes it; WaitAndReturn does.
    float s = fragment.localScale().x;
    engine::Random& random = scene().random();
    int a = random.Range(-270, 270);
    Flight flight;
    flight.dx = random.Range(-drift, drift);
    flight.up = random.Range(2.0f, 3.0f);
    flight.start = fragment.position();

    auto& tweens = scene().tweens();
    flight.sequence = tweens.CreateSequence();
    flight.sequence.Insert(0, engine::DOScale(tweens, fragment, s * 1.1f, 0.2f));
    // Tweened as a plain number, so it turns through the whole angle, never the short way.
    flight.sequence.Insert(0, engine::DORotate(tweens, fragment, float(a), 1.2f));
    return flight;
}

void BreakBlockAnimation::Break(SpritePtr sprite) {
    Flight f = BeginFlight(std::move(sprite), kDrift);
    auto& tweens = scene().tweens();
    engine::Node& fragment = node();
    f.sequence.Insert(0, engine::DOMoveY(tweens, fragment, f.start.y + f.up, 0.4f).SetEase(Ease::OutCubic));
    // Rise and fall share the y axis, so the fall starts at 0.4 s, just as the rise ends. From y =
    // 2 with a rise of 2.5, the fragment climbs to 4.5 and is at -13 after 1.2 s, when the spin
    // and the drift end too.
    f.sequence.Insert(0.4f, engine::DOMoveY(tweens, fragment, f.start.y - kFallDepth, 0.8f).SetEase(Ease::InQuad));
    f.sequence.Insert(0, engine::DOMoveX(tweens, fragment, f.start.x + f.dx, 1.2f).SetEase(Ease::Linear));
    Play(f);
}

void BreakBlockAnimation::BreakByBomb(Vec3 explodingPoint, SpritePtr sprite) {
    Flight f = BeginFlight(std::move(sprite), kBombDrift);
    Vec3 away = f.start - explodingPoint;
    float distance = away.Length();
    // A fragment right on the blast point has no direction, so it gets a zero vector instead of a
    // division by zero and moves only by its random rise and drift. Otherwise d has length 1: an
    // offset of (3, 4) has distance 5, gives (0.6, 0.8) and adds 9 in x and 12 in y.
    Vec3 d = distance > 0.00001f ? away / distance : Vec3{};
    auto& tweens = scene().tweens();
    engine::Node& fragment = node();
    f.sequence.Insert(
        0, engine::DOMoveY(tweens, fragment, f.start.y + d.y * kBlastDistance + f.up, 0.8f).SetEase(Ease::OutCubic));
    f.sequence.Insert(
        0, engine::DOMoveX(tweens, fragment, f.start.x + d.x * kBlastDistance + f.dx, 1.0f).SetEase(Ease::Linear));
    Play(f);
}

void BreakBlockAnimation::Play(const Flight& flight) {
    // Must be stored before the routine starts, since the wait tests this field.
    m_Sequence = flight.sequence;
    Motion::Settle(m_Sequence);  // gone at once: the cell is simply empty
    StartRoutine(WaitAndReturn());
}

engine::Routine BreakBlockAnimation::WaitAndReturn() {
    co_await engine::Until([this] { return !m_Sequence.IsActive(); });
    node().SetLocalScale(1);
    scene().pool().Despawn(&sceneObject());
}

}  // namespace Quarn
