/*
 * Fades one image between clear and opaque and runs a callback at the end. One fade is current at
 * a time: Show and Hide both kill the one in flight through TakeSuperseded, store their own
 * callback, start the new fade and then run the callback they displaced. That one goes last so
 * that, if it starts another fade itself, it finds the new one fully set up.
 */
#include "game/screens/GUITransition.h"

#include <utility>

#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtPalette.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

void GUITransition::Configure() {
    if (!m_ShadowImage) return;
    m_ShadowImage->SetEnabled(false);
    m_ShadowImage->SetColor(ArtPalette::kBlack.WithAlpha(0));
}

void GUITransition::Show(Callback onCompleted) {
    if (!m_ShadowImage) return;
    Callback superseded = TakeSuperseded();
    m_ShadowImage->SetEnabled(true);
    m_PendingCallback = std::move(onCompleted);
    m_Fade = engine::DOFade(scene().tweens(), *m_ShadowImage, 1, ANIMATION_DURATION).OnComplete([this] {
        // The member is emptied before the call, so a callback that starts a new fade can store
        // its own there.
        if (Callback done = std::exchange(m_PendingCallback, nullptr)) done();
    });
    if (superseded) superseded();
}

void GUITransition::Hide(Callback onCompleted) {
    if (!m_ShadowImage) return;
    Callback superseded = TakeSuperseded();
    m_PendingCallback = std::move(onCompleted);
    m_Fade = engine::DOFade(scene().tweens(), *m_ShadowImage, 0, ANIMATION_DURATION).OnComplete([this] {
        if (Callback done = std::exchange(m_PendingCallback, nullptr)) done();
        if (m_ShadowImage) m_ShadowImage->SetEnabled(false);
    });
    if (superseded) superseded();
}

GUITransition::Callback GUITransition::TakeSuperseded() {
    // A fade still running must not finish the new one; its caller is told it is over.
    m_Fade.Kill();
    return std::exchange(m_PendingCallback, nullptr);
}

void GUITransition::ReleaseMembers() {
    // The fade's completion captures this, so it is killed before the members go; a pending
    // callback is dropped without being run.
    m_Fade.Kill();
    m_PendingCallback = nullptr;
    m_ShadowImage = nullptr;
    BaseBehaviour::ReleaseMembers();
}

GUITransition* GUITransition::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUITransition", kSortingOrder, false);
    engine::RectTransform* cover = UiFactory::MakeStretched(scene, canvas->node(), "Shadow");
    auto* transition = canvas->AddComponent<GUITransition>();
    transition->m_ShadowImage = UiFactory::AddImage(*cover, nullptr);
    transition->Configure();
    return transition;
}

}  // namespace Quarn
