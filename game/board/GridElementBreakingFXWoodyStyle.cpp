/*
 * Runs a timed flash on a pooled object: Init picks the sprite, Break builds one sequence of fades
 * and a shrink, and a routine returns the object once that sequence is no longer active. Break
 * starts from the current alpha and scale, so the caller must set both beforehand. OnDespawn kills
 * the sequence and the wait together.
 */
#include "game/board/GridElementBreakingFXWoodyStyle.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/Motion.h"

namespace Quarn {

using engine::Ease;

void GridElementBreakingFXWoodyStyle::Awake() {
    m_Transform = &sceneObject().node();
    if (!_renderer) _renderer = sceneObject().GetComponent<engine::SpriteRenderer>();
    if (!_settings) _settings = &GridElementBreakingFXWoodyStyleSettings::Default();
}

void GridElementBreakingFXWoodyStyle::OnDespawn() {
    m_Sequence.Kill();
    StopAllRoutines();
}

void GridElementBreakingFXWoodyStyle::ReleaseMembers() {
    _renderer = nullptr;
    _settings = nullptr;
    m_Transform = nullptr;
    m_Sequence = {};
    BaseBehaviour::ReleaseMembers();
}

void GridElementBreakingFXWoodyStyle::Init(int order, int brokenLines) {
    if (_renderer && _settings) _renderer->SetSprite(_settings->GetSprite(order, brokenLines));
}

void GridElementBreakingFXWoodyStyle::Break(float duration) {
    // For the 0.68 s the cells pass, u is 0.02 s: the fade-in ends at 0.28 s, the fade-out at 0.68
    // s, and the shrink runs from 0.1 s to 0.68 s. Both pairs add up to 34 units (14 + 20 and 5 +
    // 29), so changing one part means adjusting its partner.
    float u = duration / kUnits;
    auto& tweens = scene().tweens();
    engine::Node& node = m_Transform ? *m_Transform : sceneObject().node();
    engine::Sequence sequence = tweens.CreateSequence();
    if (_renderer) {
        sequence.Insert(0, engine::DOFade(tweens, *_renderer, 1, 14 * u).SetEase(Ease::Linear));
        sequence.Insert(14 * u, engine::DOFade(tweens, *_renderer, 0, 20 * u).SetEase(Ease::Linear));
    }
    sequence.Insert(5 * u, engine::DOScale(tweens, node, 0.0f, 29 * u).SetEase(Ease::Linear));
    m_Sequence = sequence;
    Motion::Settle(m_Sequence);
    StartRoutine(WaitAndReturn());
}

engine::Routine GridElementBreakingFXWoodyStyle::WaitAndReturn() {
    co_await engine::Until([this] { return !m_Sequence.IsActive(); });
    scene().pool().Despawn(&sceneObject());
}

}  // namespace Quarn
