#include "game/board/BreakBlockAnimation.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"

namespace Quarn {

using engine::Ease;
using engine::Vec3;

void BreakBlockAnimation::Awake() {
    m_Transform = &sceneObject().node();
    if (!m_Renderer) m_Renderer = sceneObject().GetComponent<engine::SpriteRenderer>();
}

void BreakBlockAnimation::OnDespawn() {
    m_Sequence.Kill();
    StopAllRoutines();
}

engine::Node& BreakBlockAnimation::Transform() {
    if (!m_Transform) m_Transform = &sceneObject().node();
    return *m_Transform;
}

void BreakBlockAnimation::ReleaseMembers() {
    m_Renderer = nullptr;
    m_Transform = nullptr;
    m_Sequence = {};
    BaseBehaviour::ReleaseMembers();
}

engine::Sequence BreakBlockAnimation::BeginSequence(SpritePtr sprite) {
    if (m_Renderer) m_Renderer->SetSprite(std::move(sprite));
    engine::Node& node = Transform();
    node.SetLocalRotation(0);
    float s = node.localScale().x;
    // Drawn first: the remaining draws (sideways drift, rise) follow in the caller.
    int a = scene().random().Range(-270, 270);

    auto& tweens = scene().tweens();
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Insert(0, engine::DOScale(tweens, node, s * 1.1f, 0.2f));
    // Tweened as a plain number, so it turns through the whole angle, never the short way.
    sequence.Insert(0, engine::DORotate(tweens, node, float(a), 1.2f));
    return sequence;
}

void BreakBlockAnimation::Break(SpritePtr sprite) {
    engine::Sequence sequence = BeginSequence(std::move(sprite));
    engine::Random& random = scene().random();
    float dx = random.Range(-4.0f, 4.0f);
    float up = random.Range(2.0f, 3.0f);

    auto& tweens = scene().tweens();
    engine::Node& node = Transform();
    Vec3 start = node.position();
    sequence.Insert(0, engine::DOMoveY(tweens, node, start.y + up, 0.4f).SetEase(Ease::OutCubic));
    sequence.Insert(0.4f, engine::DOMoveY(tweens, node, start.y - kFallDepth, 0.8f).SetEase(Ease::InQuad));
    sequence.Insert(0, engine::DOMoveX(tweens, node, start.x + dx, 1.2f).SetEase(Ease::Linear));
    Play(sequence);
}

void BreakBlockAnimation::BreakByBomb(Vec3 explodingPoint, SpritePtr sprite) {
    engine::Sequence sequence = BeginSequence(std::move(sprite));
    engine::Random& random = scene().random();
    float dx = random.Range(-1.0f, 1.0f);
    float up = random.Range(2.0f, 3.0f);

    auto& tweens = scene().tweens();
    engine::Node& node = Transform();
    Vec3 start = node.position();
    Vec3 away = start - explodingPoint;
    float distance = away.Length();
    Vec3 d = distance > 0.00001f ? away / distance : Vec3{};
    sequence.Insert(0, engine::DOMoveY(tweens, node, start.y + d.y * kBlastDistance + up, 0.8f)
                           .SetEase(Ease::OutCubic));
    sequence.Insert(0, engine::DOMoveX(tweens, node, start.x + d.x * kBlastDistance + dx, 1.0f)
                           .SetEase(Ease::Linear));
    Play(sequence);
}

void BreakBlockAnimation::Play(engine::Sequence sequence) {
    m_Sequence = sequence;
    StartRoutine(WaitAndReturn());
}

engine::Routine BreakBlockAnimation::WaitAndReturn() {
    co_await engine::Until([this] { return !m_Sequence.IsActive(); });
    Transform().SetLocalScale(1);
    scene().pool().Despawn(&sceneObject());
}

}  // namespace Quarn
