/*
 * Switches a chest between a looping idle breath and a one-shot opening, each built as a tween
 * sequence on the body node while the sprite renderer swaps the closed and open pictures. Both
 * sequences go through Restart, so one at a time moves the body. The opening ends by calling
 * PlayIdle from its own last callback, which closes the lid again. Create wires the nodes and
 * sprites but plays neither state.
 */
#include "game/boosters/ChestAnimator.h"

#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"
#include "game/art/BoosterArt.h"
#include "game/ui/IdleDecorations.h"

namespace Quarn {

void ChestAnimator::Play(const std::string& state) {
    if (state == kIdleState)
        PlayIdle();
    else if (state == kOpenState)
        PlayOpen();
}

// Judged by the sprite on show, not by m_State: for the first 0.9 seconds of an opening the state
// is already "chest_open" while the lid is still closed.
bool ChestAnimator::lidOpen() const { return m_Renderer && m_Renderer->sprite() == m_OpenSprite; }

void ChestAnimator::Restart(engine::Sequence sequence) {
    m_Sequence.Kill();
    m_Sequence = sequence;
}

void ChestAnimator::PlayIdle() {
    m_State = kIdleState;
    if (m_Renderer) m_Renderer->SetSprite(m_ClosedSprite);
    if (!m_Body) return;
    auto& tweens = scene().tweens();
    // An interrupted opening can leave the body tilted or squashed, so each state starts from the
    // rest pose.
    m_Body->SetLocalScale(1);
    m_Body->SetLocalRotation(0);
    engine::Sequence breathe = tweens.CreateSequence();
    breathe
        .Append(engine::DOScale(tweens, *m_Body, engine::Vec3{1.03f, 0.97f, 1}, 0.9f).SetEase(engine::Ease::InOutSine))
        .Append(engine::DOScale(tweens, *m_Body, 1, 0.9f).SetEase(engine::Ease::InOutSine))
        .AppendInterval(0.6f)
        .SetLoops(-1);
    // One breath lasts 0.9 + 0.9 + 0.6 = 2.4 seconds and repeats until Restart or ReleaseMembers
    // kills it.
    Restart(breathe);
    if (auto* idle = IdleDecorations::Find(scene())) idle->Add(breathe);
}

void ChestAnimator::PlayOpen() {
    m_State = kOpenState;
    if (!m_Body) return;
    auto& tweens = scene().tweens();
    m_Body->SetLocalScale(1);
    m_Body->SetLocalRotation(0);
    engine::Sequence open = tweens.CreateSequence();
    const float wobble[] = {9, -9, 7, -6, 0};
    float at = 0;
    for (float degrees : wobble) {
        open.Insert(at, engine::DOLocalRotate(tweens, *m_Body, degrees, 0.12f).SetEase(engine::Ease::InOutSine));
        at += 0.12f;
    }
    // Five wobble steps of 0.12 seconds bring `at` to 0.6, so the squash fills the remaining 0.3
    // seconds before the lid opens at 0.9.
    open.Insert(at, engine::DOScale(tweens, *m_Body, engine::Vec3{1.12f, 0.86f, 1}, kLidOpensAt - at));
    open.InsertCallback(kLidOpensAt, [this] {
        if (m_Renderer) m_Renderer->SetSprite(m_OpenSprite);
    });
    open.Insert(kLidOpensAt, engine::DOScale(tweens, *m_Body, 1.18f, 0.18f).SetEase(engine::Ease::OutBack));
    open.Insert(kLidOpensAt + 0.18f, engine::DOScale(tweens, *m_Body, 1, 0.3f).SetEase(engine::Ease::OutQuad));
    open.InsertCallback(kOpenHoldTime, [this] { PlayIdle(); });
    Restart(open);
}

void ChestAnimator::ReleaseMembers() {
    // The opening's callbacks capture this, so the sequence must end before the members they use
    // are cleared.
    m_Sequence.Kill();
    m_Renderer = nullptr;
    m_Body = nullptr;
    m_ClosedSprite = m_OpenSprite = nullptr;
    BaseBehaviour::ReleaseMembers();
}

ChestAnimator* ChestAnimator::Create(engine::Scene& scene, engine::Node* parent) {
    const BoosterArt& art = ArtBook::Shared().Boosters();
    engine::SceneObject* object = scene.CreateObject("Chest Animator", parent);
    object->SetTag("Chest");
    object->AddComponent<engine::BoxCollider2D>(engine::Vec2{1.7f, 1.6f});
    auto* animator = object->AddComponent<ChestAnimator>();
    // The body turns and squashes about the chest's foot.
    engine::SceneObject* body = scene.CreateObject("Body", &object->node());
    // The body sits 0.62 below the chest's origin and the sprite 0.62 above the body, so the
    // picture stays centred at rest while its pivot is lower.
    body->node().SetLocalPosition({0, -0.62f, 0});
    engine::SceneObject* sprite = scene.CreateObject("Sprite", &body->node());
    sprite->node().SetLocalPosition({0, 0.62f, 0});
    sprite->node().SetLocalScale(0.78f);
    animator->m_Renderer = sprite->AddComponent<engine::SpriteRenderer>(art.chestClosed);
    animator->m_Renderer->SetSortingOrder(kSortingOrder);
    animator->m_Body = &body->node();
    animator->m_ClosedSprite = art.chestClosed;
    animator->m_OpenSprite = art.chestOpen;
    return animator;
}

}  // namespace Quarn
