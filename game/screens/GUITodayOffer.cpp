/*
 * Offers a single button that runs m_Play, on a panel that rises into view. Create builds it
 * transparent and deaf to touches; Show turns touches on and starts the entrance, and PressedPlay
 * turns them off again and hands control to m_Play. m_Showing guards both, so a repeated Show or a
 * second press does nothing. m_Play has to be set before the press, or the press is ignored.
 */
#include "game/screens/GUITodayOffer.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Translate.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {
constexpr engine::Vec2 kRestAt{0, 114};  // over the banner strip, under the game-over's buttons
constexpr engine::Vec2 kPanelSize{960, 212};
constexpr float kRise = 60;
}  // namespace

void GUITodayOffer::Show() {
    // A call while the offer is up must not restart the entrance from transparent.
    if (m_Showing) return;
    m_Showing = true;
    Logger::d("[Replay] offering today's challenge");
    m_Animation.Kill();
    auto& tweens = scene().tweens();
    m_Animation = tweens.CreateSequence();
    if (m_Group) {
        m_Group->SetAlpha(0);
        // Touches are taken from the start of the fade, not once it has ended.
        m_Group->SetBlocksRaycasts(true);
        m_Group->SetInteractable(true);
        m_Animation.Insert(0, engine::DOFade(tweens, *m_Group, 1, kFadeIn));
    }
    if (m_Panel) {
        // Rises from y 54 to 114, taking half as long again as the fade.
        m_Panel->SetAnchoredPosition({kRestAt.x, kRestAt.y - kRise});
        m_Animation.Insert(0, engine::DOAnchorPos(tweens, *m_Panel, kRestAt, kFadeIn * 1.5f));
    }
}

void GUITodayOffer::PressedPlay() {
    // Without m_Play the offer stays up and touchable, since the check comes before any change.
    if (!m_Showing || !m_Play) return;
    // Cleared before m_Play runs, so a press arriving from inside it stops at the check above.
    m_Showing = false;
    if (m_Group) {
        m_Group->SetBlocksRaycasts(false);
        m_Group->SetInteractable(false);
    }
    // Comes last: no member is used after the callback has run.
    m_Play();
}

void GUITodayOffer::ReleaseMembers() {
    m_Animation.Kill();
    m_Animation = {};
    m_Play = nullptr;
    m_Group = nullptr;
    m_Panel = nullptr;
    BaseBehaviour::ReleaseMembers();
}

GUITodayOffer* GUITodayOffer::Create(engine::Scene& scene) {
    const ArtBook& art = ArtBook::Shared();
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUITodayOffer", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    auto* offer = canvas->AddComponent<GUITodayOffer>();
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, canvas->node(), "Panel", {0.5f, 0}, kRestAt, kPanelSize);
    offer->m_Group = panel->sceneObject().AddComponent<engine::CanvasGroup>();
    offer->m_Group->SetAlpha(0);
    offer->m_Group->SetBlocksRaycasts(false);
    offer->m_Group->SetInteractable(false);
    // The plate is no touch target, so a tap beside the button does not stop at it.
    UiFactory::AddImage(*panel, art.RoundedPanel(), ArtPalette::kWhite)->SetRaycastTarget(false);

    engine::RectTransform* caption =
        UiFactory::MakeElement(scene, panel->node(), "Caption", {0.5f, 1}, {0, -38}, {880, 56});
    engine::Text* text = UiFactory::AddLabel(*caption, Tr("That was the replay. Your turn!"), 38, ArtPalette::kInk);
    text->SetShrinkToFit(true);

    engine::RectTransform* button =
        UiFactory::MakeElement(scene, panel->node(), "TodayChallengeButton", {0.5f, 0}, {0, 68}, {620, 108});
    UiFactory::AddImage(*button, art.ActionButton(ArtBook::ButtonTone::Green));
    button->sceneObject().AddComponent<engine::Button>()->AddListener([offer] { offer->PressedPlay(); });
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, button->node(), "Label", {0.5f, 0.5f}, {0, 7}, {560, 80});
    engine::Text* word = UiFactory::AddOutlinedLabel(*label, Tr("Play today's challenge"), 48, ArtPalette::kGreenDeep);
    word->SetShrinkToFit(true);
    offer->m_Panel = panel;
    return offer;
}

}  // namespace Quarn
