/*
 * Runs the banner as one tween sequence on a pooled object. Show resets scale and colour, builds
 * the sequence and keeps its handle; when it completes, ResetAndReturn restores both and despawns
 * the object. The callbacks hold a raw this and node, so OnDespawn kills the stored sequence
 * before the object is reused.
 */
#include "game/board/HighlightText.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtPalette.h"

namespace Quarn {

namespace {
constexpr engine::Color kOpaqueWhite = ArtPalette::kWhite;
}

void HighlightText::Awake() {
    m_Transform = &sceneObject().node();
    if (!m_Renderer) m_Renderer = sceneObject().GetComponent<engine::SpriteRenderer>();
}

void HighlightText::OnDespawn() { m_Sequence.Kill(); }

engine::Node& HighlightText::Transform() {
    if (!m_Transform) m_Transform = &sceneObject().node();
    return *m_Transform;
}

void HighlightText::ReleaseMembers() {
    m_Renderer = nullptr;
    m_Transform = nullptr;
    m_Sequence = {};
    BaseBehaviour::ReleaseMembers();
}

void HighlightText::Show(SpritePtr sprite) {
    engine::Node& node = Transform();
    node.SetLocalScale(0);
    if (m_Renderer) {
        m_Renderer->SetSprite(std::move(sprite));
        m_Renderer->SetColor(kOpaqueWhite);
    }

    auto& tweens = scene().tweens();
    // Both hops are measured from the height at this call, so the object must be placed before
    // Show. From y = 2 the banner rises to 3.5 and then drops to -8.
    float y = node.position().y;
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(engine::DOScale(tweens, node, engine::Vec3{1, 1, 1}, kGrowTime).SetEase(engine::Ease::OutElastic))
        .AppendInterval(kHoldTime)
        .AppendCallback([&node] { node.SetRotation(kTiltDegrees); })
        .Append(engine::DOMoveY(tweens, node, y + kRise, kRiseTime))
        .Append(engine::DOMoveY(tweens, node, y - kFall, kFallTime));
    // Insert takes an absolute time: 1.2 is grow 0.7 plus hold 0.5, so kFadeStart must follow
    // changes to either. The fade ends at 1.7, the drop at 1.9.
    if (m_Renderer) sequence.Insert(kFadeStart, engine::DOFade(tweens, *m_Renderer, 0, kFadeTime));
    sequence.SetTarget(&node).OnComplete([this] { ResetAndReturn(); });
    m_Sequence = sequence;
}

void HighlightText::ResetAndReturn() {
    if (m_Renderer) m_Renderer->SetColor(kOpaqueWhite);
    Transform().SetLocalScale(0);
    scene().pool().Despawn(&sceneObject());
}

}  // namespace Quarn
