/*
 * Plays one timed note: Show writes the text and runs a sequence that fades the panel in, holds it
 * and fades it out, and the sequence's end clears m_Showing. Create leaves the panel transparent
 * until then. A new Show restarts the whole sequence, so the latest text gets its full time.
 */
#include "game/screens/GUIToast.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {
constexpr engine::Vec2 kRestAt{0, 120};  // under the game-over buttons, over the banner strip
}

void GUIToast::Show(const std::string& text) {
    m_Text = text;
    m_Showing = true;
    if (m_Label) m_Label->SetText(text);
    // Without this the earlier note's fade-out would still run and dim the new one.
    m_Animation.Kill();
    m_Animation = {};
    auto& tweens = scene().tweens();
    m_Animation = tweens.CreateSequence();
    if (m_Group) {
        m_Group->SetAlpha(0);
        m_Animation.Insert(0, engine::DOFade(tweens, *m_Group, 1, kFadeIn));
        // Starts at 0.2 + 2.8 = 3.0 s and ends at 3.35 s.
        m_Animation.Insert(kFadeIn + kHold, engine::DOFade(tweens, *m_Group, 0, kFadeOut));
    }
    if (m_Panel) {
        // Starts 60 lower, at y 60, and reaches 120 after 0.3 s, a little later than the fade-in
        // ends.
        m_Panel->SetAnchoredPosition({kRestAt.x, kRestAt.y - kRise});
        m_Animation.Insert(0, engine::DOAnchorPos(tweens, *m_Panel, kRestAt, kFadeIn * 1.5f));
    }
    m_Animation.AppendInterval(0);
    // showing() stays true through the fade-out. The callback uses this object, so ReleaseMembers
    // kills the sequence.
    m_Animation.OnComplete([this] { m_Showing = false; });
}

void GUIToast::ReleaseMembers() {
    m_Animation.Kill();
    m_Animation = {};
    m_Group = nullptr;
    m_Panel = nullptr;
    m_Label = nullptr;
    BaseBehaviour::ReleaseMembers();
}

GUIToast* GUIToast::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIToast", kSortingOrder, false);
    canvas->AddComponent<CanvasResize>();
    auto* toast = canvas->AddComponent<GUIToast>();
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, canvas->node(), "Panel", {0.5f, 0}, kRestAt, {960, 140});
    toast->m_Group = panel->sceneObject().AddComponent<engine::CanvasGroup>();
    toast->m_Group->SetAlpha(0);
    // The canvas lies over the popups and the transparent panel stays there between notes, so it
    // must not catch their touches.
    toast->m_Group->SetBlocksRaycasts(false);
    toast->m_Group->SetInteractable(false);
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel(), ArtPalette::kWhite)->SetRaycastTarget(false);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, panel->node(), "Label", {0.5f, 0.5f}, {0, 4}, {880, 110});
    toast->m_Label = UiFactory::AddOutlinedLabel(*label, "", 46, ArtPalette::kInk);
    toast->m_Label->SetShrinkToFit(true);
    toast->m_Panel = panel;
    return toast;
}

}  // namespace Quarn
