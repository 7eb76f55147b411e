/*
 * Drives a two-state switch whose look is either set at once or tweened. Configure and Animate
 * write the same four parts (two knob images, the label and the knob's position), and both call
 * KillTweens first, since a tween left running would overwrite what they set. Missing parts are
 * skipped. The on/off state is not stored here, so the caller keeps it and picks the method to
 * match.
 */
#include "game/screens/GUIToggle.h"
#include "game/foundation/Translate.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

// Measured from the track's centre: the default 150 wide track gives 75 - 5 = 70 for on and -70
// for off. The width is read at each call, so a resized track moves both ends.
float GUIToggle::KnobX(bool isOn) {
    if (!m_RectTrans) m_RectTrans = sceneObject().GetComponent<engine::RectTransform>();
    const float width = m_RectTrans ? m_RectTrans->rect().width : 0;
    return isOn ? width * 0.5f - kKnobInset : -width * 0.5f + kKnobInset;
}

void GUIToggle::Configure(bool isOn) {
    KillTweens();
    if (m_InfoText) {
        // TRANSLATORS: a switch's state beside it; about 3 letters fit.
        m_InfoText->SetText(isOn ? Tr("On") : Tr("OFF"));
        m_InfoText->SetColor(isOn ? m_OnColor : m_OffColor);
    }
    if (m_OnKnotImage) m_OnKnotImage->SetAlpha(isOn ? 1 : 0);
    if (m_OffKnotImage) m_OffKnotImage->SetAlpha(isOn ? 0 : 1);
    if (m_KnotRectTrans) m_KnotRectTrans->SetAnchoredPosition({KnobX(isOn), 0});
}

void GUIToggle::AnimateOn() { Animate(true, TrNoop("ON")); }
void GUIToggle::AnimateOff() { Animate(false, TrNoop("OFF")); }

// Both images are first put at the opposite state's alpha, so the crossfade runs in full even if
// the last one was cut short; the label's colour and the knob go on from where they are. The label
// comes in as an untranslated key and is looked up here.
void GUIToggle::Animate(bool isOn, const char* label) {
    KillTweens();
    auto& tweens = scene().tweens();
    if (m_OnKnotImage) {
        m_OnKnotImage->SetAlpha(isOn ? 0 : 1);
        m_Tweens[0] = engine::DOFade(tweens, *m_OnKnotImage, isOn ? 1 : 0, ANIMATION_DURATION);
    }
    if (m_OffKnotImage) {
        m_OffKnotImage->SetAlpha(isOn ? 1 : 0);
        m_Tweens[1] = engine::DOFade(tweens, *m_OffKnotImage, isOn ? 0 : 1, ANIMATION_DURATION);
    }
    if (m_InfoText) {
        m_InfoText->SetText(Tr(label));
        m_Tweens[2] = engine::DOColor(tweens, *m_InfoText, isOn ? m_OnColor : m_OffColor, ANIMATION_DURATION);
    }
    if (m_KnotRectTrans) m_Tweens[3] = engine::DOAnchorPosX(tweens, *m_KnotRectTrans, KnobX(isOn), ANIMATION_DURATION);
}

// Create reaches this through Configure before any tween exists, so Kill has to accept an empty
// handle.
void GUIToggle::KillTweens() {
    for (engine::Tween& t : m_Tweens) t.Kill();
}

void GUIToggle::ReleaseMembers() {
    KillTweens();
    m_KnotRectTrans = nullptr;
    m_OnKnotImage = nullptr;
    m_OffKnotImage = nullptr;
    m_InfoText = nullptr;
    m_RectTrans = nullptr;
    BaseBehaviour::ReleaseMembers();
}

GUIToggle* GUIToggle::Create(engine::Scene& scene, engine::Node& parent, engine::Vec2 position, engine::Vec2 size) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* track = UiFactory::MakeElement(scene, parent, "GUIToggle", {0.5f, 0.5f}, position, size);
    UiFactory::AddImage(*track, art.ToggleTrack(), ArtPalette::kToggleTrack);
    auto* toggle = track->sceneObject().AddComponent<GUIToggle>();
    toggle->m_RectTrans = track;

    // At the default height of 44 the knob is 63.8 across.
    const float knob = size.y * 1.45f;
    toggle->m_KnotRectTrans = UiFactory::MakeElement(scene, track->node(), "Knob", {0.5f, 0.5f}, {}, {knob, knob});
    engine::RectTransform* off = UiFactory::MakeStretched(scene, toggle->m_KnotRectTrans->node(), "OffKnob");
    toggle->m_OffKnotImage = UiFactory::AddImage(*off, art.ToggleKnob(), toggle->m_OffColor);
    engine::RectTransform* on = UiFactory::MakeStretched(scene, toggle->m_KnotRectTrans->node(), "OnKnob");
    toggle->m_OnKnotImage = UiFactory::AddImage(*on, art.ToggleKnob(), toggle->m_OnColor);

    engine::RectTransform* label =
        UiFactory::MakeElement(scene, track->node(), "Label", {1, 0.5f}, {knob + 40, 0}, {120, size.y});
    toggle->m_InfoText = UiFactory::AddLabel(*label, Tr("OFF"), size.y * 0.8f);
    // Comes after the wiring above, because Configure skips parts that are null.
    toggle->Configure(false);
    return toggle;
}

}  // namespace Quarn
