/*
 * Drives the panel that asks about leaving the game, one timeline at a time. Show and Hide each
 * set a start pose, build a sequence of slide, fade and button pops, and pass it to Restart, which
 * kills the running one before taking the new one. m_State changes only in the completion
 * callbacks, so while a sequence plays state() still gives the previous value. Create builds the
 * panel parked and inactive, matching the initial HIDING state, and fills the button array, whose
 * order sets the order of the pops.
 */
#include "game/screens/GUIQuit.h"
#include "game/foundation/Translate.h"

#include <functional>
#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Motion.h"
#include "game/screens/MatchControls.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {
// Absolute scales the pops pass through, not factors on the rest scale of 0.75. On a 440 by 240
// button they give 264 by 288, then 440 by 192, against 330 by 180 at rest.
constexpr engine::Vec3 kStretched{0.6f, 1.2f, 1};
constexpr engine::Vec3 kSquashed{1, 0.8f, 1};
}  // namespace

// Slide and fade take 0.5 s, then each button pops for 0.3 s, with starts 0.2 s apart. Two buttons
// start at 0.5 and 0.7, so the whole ends at 1.0; a single button ends at 0.8. The panel, backdrop
// and hint may be null, but the entries of m_ButtonTransArray may not.
void GUIQuit::Show() {
    auto& tweens = scene().tweens();
    // Chosen again at each opening, since the match may have been lost or restarted since the last
    // one.
    if (m_HintText) m_HintText->SetText(Tr(Hint()));
    if (m_ContainerRectTrans) {
        // Hide ends by making the panel inactive, so it must be active again before it slides.
        m_ContainerRectTrans->sceneObject().SetActive(true);
        m_ContainerRectTrans->SetAnchoredPosition({kParkedX, 0});
    }
    if (m_ShadowImage) {
        // Cleared first, so the fade starts from nothing even if the last one was cut short. Once
        // enabled, the backdrop takes touches although it is still invisible.
        m_ShadowImage->SetColor(ArtPalette::kBlack.WithAlpha(0));
        m_ShadowImage->SetEnabled(true);
    }
    for (engine::RectTransform* button : m_ButtonTransArray) button->node().SetLocalScale(0);

    engine::Sequence s = tweens.CreateSequence();
    if (m_ContainerRectTrans)
        s.Insert(0, engine::DOAnchorPosX(tweens, *m_ContainerRectTrans, 0, kSlideTime).SetEase(m_OutBackEase));
    if (m_ShadowImage) s.Insert(0, engine::DOFade(tweens, *m_ShadowImage, kShadowAlpha, kSlideTime));
    for (size_t i = 0; i < m_ButtonTransArray.size(); ++i) {
        engine::Node& button = m_ButtonTransArray[i]->node();
        const float at = kSlideTime + kButtonStagger * float(i);
        s.Insert(at, engine::DOScale(tweens, button, kStretched, kPopStepTime));
        s.Insert(at + kPopStepTime, engine::DOScale(tweens, button, kSquashed, kPopStepTime));
        // The last step lands on the rest scale, the same value Hide starts from.
        s.Insert(at + 2 * kPopStepTime, engine::DOScale(tweens, button, kButtonRestScale, kPopStepTime));
    }
    s.OnComplete([this] { m_State = State::SHOWING; });
    Restart(s);
}

const char* GUIQuit::Hint() const {
    // A missing match counts as not in play and selects the best-score text.
    const bool inPlay = m_Match && m_Match->MatchInPlay();
    return inPlay ? kBoardKeptHint : kBestKeptHint;
}

void GUIQuit::Hide() {
    auto& tweens = scene().tweens();
    // Puts everything in the fully shown pose, so the timeline below has the same start even when
    // Show had not finished.
    if (m_ContainerRectTrans) m_ContainerRectTrans->SetAnchoredPosition({0, 0});
    for (engine::RectTransform* button : m_ButtonTransArray) button->node().SetLocalScale(kButtonRestScale);

    engine::Sequence s = tweens.CreateSequence();
    const size_t count = m_ButtonTransArray.size();
    for (size_t i = 0; i < count; ++i) {
        engine::Node& button = m_ButtonTransArray[i]->node();
        const float at = kButtonStagger * float(count - 1 - i);  // the last button leaves first
        s.Insert(at, engine::DOScale(tweens, button, kStretched, kPopStepTime));
        s.Insert(at + kPopStepTime, engine::DOScale(tweens, button, kSquashed, kPopStepTime));
        s.Insert(at + 2 * kPopStepTime, engine::DOScale(tweens, button, 0, kPopStepTime));
    }
    // The slide starts at a fixed 0.5 s, not after the last pop. With two buttons the first starts
    // at 0.2 and is gone at 0.5, just in time; with three it would run from 0.4 to 0.7, while the
    // panel is already moving.
    if (m_ContainerRectTrans)
        s.Insert(kSlideTime,
                 engine::DOAnchorPosX(tweens, *m_ContainerRectTrans, kParkedX, kSlideTime).SetEase(m_InBackEase));
    if (m_ShadowImage) s.Insert(kSlideTime, engine::DOFade(tweens, *m_ShadowImage, 0, kSlideTime));
    // Disabling the backdrop is what lets touches through to the screens below again, so it waits
    // for the end of the fade.
    s.OnComplete([this] {
        if (m_ShadowImage) m_ShadowImage->SetEnabled(false);
        if (m_ContainerRectTrans) m_ContainerRectTrans->sceneObject().SetActive(false);
        m_State = State::HIDING;
    });
    // The completion callback is attached before this call, because with motion reduced Restart
    // settles the sequence on the spot.
    Restart(s);
}

void GUIQuit::Quit() { scene().RequestQuit(); }

// A slide started while the other still plays takes over from where things are.
void GUIQuit::Restart(engine::Sequence sequence) {
    // Killed before the handle is overwritten; otherwise the old tweens would go on moving the
    // same panel and buttons.
    m_Sequence.Kill();
    m_Sequence = sequence;
    Motion::Settle(m_Sequence);  // with motion reduced: there, or gone, at once
}

void GUIQuit::ReleaseMembers() {
    m_Match = nullptr;
    // Stopped before the pointers below are cleared, since the sequence's callback works on this
    // object.
    m_Sequence.Kill();
    m_Sequence = {};
    m_ButtonTransArray.clear();
    m_ContainerRectTrans = nullptr;
    m_ShadowImage = nullptr;
    m_HintText = nullptr;
    m_OutBackEase = nullptr;
    m_InBackEase = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored panel ---

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;
// Buttons rest at three quarters of their authored size.
constexpr engine::Vec2 kButtonSize{440, 240};

// Takes the word already translated. The listener owns press and plays the click before running
// it, so callers pass only the action. Shrink-to-fit keeps a longer translation inside the 260
// wide label.
engine::RectTransform* MakeButton(engine::Scene& scene, engine::Node& panel, const char* name, float x,
                                  ArtBook::ButtonTone tone, ArtBook::PopupIcon icon, const std::string& word,
                                  engine::Color wordOutline, std::function<void()> press) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* button = UiFactory::MakeElement(scene, panel, name, {0.5f, 0.5f}, {x, -120}, kButtonSize);
    UiFactory::AddImage(*button, art.ActionButton(tone));
    button->sceneObject().AddComponent<engine::Button>()->AddListener([press = std::move(press)] {
        SoundManager::Instance()->PlayClick();
        press();
    });
    engine::RectTransform* glyph =
        UiFactory::MakeElement(scene, button->node(), "Icon", {0.5f, 0.5f}, {-130, 10}, {112, 112});
    UiFactory::AddImage(*glyph, art.Icon(icon))->SetRaycastTarget(false);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, button->node(), "Label", {0.5f, 0.5f}, {60, 10}, {260, 130});
    UiFactory::AddOutlinedLabel(*label, word, 92, wordOutline)->SetShrinkToFit(true);
    return button;
}

}  // namespace

GUIQuit* GUIQuit::Create(engine::Scene& scene, bool canQuit) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIQuit", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    // The backdrop is a raycast target, so nothing under the open panel takes a touch.
    auto* shadow = canvas->AddComponent<engine::Image>();
    shadow->SetColor(ArtPalette::kBlack.WithAlpha(0));
    // Disabled while the panel is away, or the invisible backdrop would keep touches from whatever
    // lies under it.
    shadow->SetEnabled(false);
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, canvas->node(), "Contents", {0.5f, 0.5f}, {kParkedX, 0}, {900, 660});
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel());
    engine::RectTransform* title =
        UiFactory::MakeElement(scene, panel->node(), "Title", {0.5f, 1}, {0, -10}, {700, 220});
    UiFactory::AddImage(*title, ArtBook::Shared().QuitTitle())->SetPreserveAspect(true);
    engine::RectTransform* question =
        UiFactory::MakeElement(scene, panel->node(), "Question", {0.5f, 0.5f}, {0, 125}, {800, 90});
    UiFactory::AddOutlinedLabel(*question, Tr(canQuit ? kQuestion : kNoQuitQuestion), 60, kInk);
    engine::RectTransform* hint =
        UiFactory::MakeElement(scene, panel->node(), "Hint", {0.5f, 0.5f}, {0, 50}, {800, 60});
    engine::Text* hintText = UiFactory::AddLabel(*hint, Tr(kBoardKeptHint), 40, kPanelPale);

    // Added before the buttons, because their listeners capture this pointer.
    auto* quit = canvas->AddComponent<GUIQuit>();
    quit->m_HintText = hintText;
    quit->m_ContainerRectTrans = panel;
    quit->m_ShadowImage = shadow;
    // Quit goes in first, so it pops in first and leaves last. Without it, Resume is the only
    // entry and moves from x 200 to the centre. Side by side, the two are 400 apart and 330 wide
    // at rest, which leaves a gap of 70.
    if (canQuit)
        quit->m_ButtonTransArray.push_back(MakeButton(scene, panel->node(), "QuitButton", -200,
                                                      ArtBook::ButtonTone::Pink, ArtBook::PopupIcon::Exit, Tr("Quit"),
                                                      ArtPalette::kPinkDeep, [quit] { quit->Quit(); }));
    quit->m_ButtonTransArray.push_back(MakeButton(
        scene, panel->node(), "ResumeButton", canQuit ? 200 : 0, ArtBook::ButtonTone::Green, ArtBook::PopupIcon::Resume,
        // TRANSLATORS: the quit panel's button that closes it and goes back to the match.
        TrC("keep playing", "Play"), ArtPalette::kGreenDeep, [quit] { quit->Resume(); }));
    // The same pose Hide leaves behind: buttons at zero, panel inactive, backdrop disabled.
    for (engine::RectTransform* button : quit->m_ButtonTransArray) button->node().SetLocalScale(0);
    panel->sceneObject().SetActive(false);
    return quit;
}

}  // namespace Quarn
