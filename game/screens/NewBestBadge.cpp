/*
 * Runs a one-shot animation as a tween sequence on the object's own node. Create builds the object
 * hidden, and Play restarts the sequence from a reset pose. The sequence is kept so that a replay
 * or the release can kill it.
 */
#include "game/screens/NewBestBadge.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"

namespace Quarn {

void NewBestBadge::Awake() {
    if (!m_Renderer) m_Renderer = sceneObject().GetComponent<engine::SpriteRenderer>();
}

void NewBestBadge::Play(std::string_view stateName) {
    if (stateName != kShowState) return;
    ++m_PlayCount;
    // The earlier run must stop first, or two sequences would drive the same scale and colour.
    m_Sequence.Kill();
    engine::Node& badge = node();
    auto& tweens = scene().tweens();
    // A finished run leaves the badge enlarged and transparent, so scale, tilt and colour start
    // over here.
    badge.SetLocalScale(0);
    badge.SetLocalRotation(-6);
    if (m_Renderer) m_Renderer->SetColor(engine::Color::White());
    engine::Sequence s = tweens.CreateSequence();
    // The pop and the straightening run together until 0.45 s, the hold lasts until 1.65 s, and
    // the fade with its slight growth ends at 2.0 s.
    s.Append(engine::DOScale(tweens, badge, 1.0f, kPopTime).SetEase(engine::Ease::OutBack))
        .Join(engine::DOLocalRotate(tweens, badge, 0, kPopTime))
        .AppendInterval(kHoldTime);
    if (m_Renderer) s.Append(engine::DOFade(tweens, *m_Renderer, 0, kFadeTime));
    s.Join(engine::DOScale(tweens, badge, 1.15f, kFadeTime)).SetTarget(&badge);
    m_Sequence = s;
}

void NewBestBadge::ReleaseMembers() {
    m_Sequence.Kill();
    m_Sequence = {};
    m_Renderer = nullptr;
    BaseBehaviour::ReleaseMembers();
}

NewBestBadge* NewBestBadge::Create(engine::Scene& scene, engine::Node* parent, engine::Vec3 position) {
    engine::SceneObject* object = scene.CreateObject("NewBestBadge", parent);
    object->node().SetLocalPosition(position);
    object->node().SetLocalScale(0);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>(ArtBook::Shared().NewBestBadge());
    renderer->SetSortingOrder(kSortingOrder);
    auto* badge = object->AddComponent<NewBestBadge>();
    badge->m_Renderer = renderer;
    return badge;
}

}  // namespace Quarn
