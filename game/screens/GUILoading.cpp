/*
 * Builds the start-up screen in code and drives its bar through one tween. Create assembles the
 * canvas, wires the borrowed pointers and leaves the screen hidden; a caller then uses Show, any
 * number of UpdateProgress calls, and Hide. Showing and hiding only switch the canvas and its
 * scaler, so the object and its component stay in place between uses. The progress image is the
 * state shared by Show, UpdateProgress and the tween.
 */
#include "game/screens/GUILoading.h"
#include "game/foundation/Translate.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Logger.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

// Pointers that are already wired are kept; only the missing ones are looked up on the component's
// own object.
void GUILoading::Awake() {
    if (!m_Canvas) m_Canvas = sceneObject().GetComponent<engine::Canvas>();
    if (!m_CanvasScaler) m_CanvasScaler = sceneObject().GetComponent<engine::CanvasScaler>();
}

void GUILoading::Show() {
    SetCanvasEnabled(true);
    if (m_ProgressImage) m_ProgressImage->SetFillAmount(0);
}

void GUILoading::UpdateProgress(float progressPercentage, float duration, Callback onComplete) {
    auto& tweens = scene().tweens();
    // The old tween goes before the null check and before the new one starts, so two tweens never
    // pull the same bar towards different amounts.
    tweens.Kill(kTweenId);
    if (!m_ProgressImage) {
        // Nothing to fill: done at once, so start-up never waits on a bar it cannot show.
        Logger::w("GUILoading: no progress image; progress completes at once");
        if (onComplete) onComplete();
        return;
    }
    // Percent becomes a fraction, so 45 fills the bar to 0.45; the value is not clamped here, and
    // callers should stay within 0 to 100. The callback is moved into the closure because the
    // tween finishes after this call has returned, and it is tested there since calling an empty
    // std::function throws.
    engine::DOFillAmount(tweens, *m_ProgressImage, progressPercentage / 100.0f, duration)
        .SetId(kTweenId)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void GUILoading::Hide() { SetCanvasEnabled(false); }

void GUILoading::SetCanvasEnabled(bool enabled) {
    if (m_Canvas) m_Canvas->SetEnabled(enabled);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(enabled);
}

void GUILoading::ReleaseMembers() {
    m_ProgressImage = nullptr;
    m_Canvas = nullptr;
    m_CanvasScaler = nullptr;
    BaseBehaviour::ReleaseMembers();
}

namespace {

// A tilted T of four blocks above the name, in four of the game's colours.
void AddLogoBlocks(engine::Scene& scene, engine::Node& parent) {
    struct LogoCell {
        engine::Vec2 at;
        GridElementType type;
    };
    constexpr float kCell = 150;
    constexpr LogoCell kCells[] = {{{-1, 1}, GridElementType::Yellow},
                                   {{0, 1}, GridElementType::Pink},
                                   {{1, 1}, GridElementType::Cyan},
                                   {{0, 0}, GridElementType::Green}};
    engine::RectTransform* logo = UiFactory::MakeElement(scene, parent, "Logo", {0.5f, 0.68f}, {0, 0}, {450, 300});
    // The tilt sits on the parent, so the cells below are laid out on a straight grid and turn
    // together as one shape.
    logo->node().SetLocalRotation(-8);
    for (const LogoCell& c : kCells) {
        // Subtracting 0.5 centres the two rows on the logo: row 1 lands at y = 75 and row 0 at
        // -75, while the columns fall at -150, 0 and 150. With 150-unit cells this exactly fills
        // the 450 by 300 box, so a change to kCell needs a new box size too.
        engine::RectTransform* cell = UiFactory::MakeElement(scene, logo->node(), "LogoCell", {0.5f, 0.5f},
                                                             {c.at.x * kCell, (c.at.y - 0.5f) * kCell}, {kCell, kCell});
        UiFactory::AddImage(*cell, ArtBook::Shared().Cell(c.type).icon);
    }
}

}  // namespace

GUILoading* GUILoading::Create(engine::Scene& scene, int sortingOrder) {
    const ArtBook& art = ArtBook::Shared();
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUILoading", sortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    engine::Node& root = canvas->node();

    engine::RectTransform* backdrop = UiFactory::MakeStretched(scene, root, "Background");
    UiFactory::AddImage(*backdrop, art.Background());
    AddLogoBlocks(scene, root);
    struct Word {
        int line;
        float anchorY;
        engine::Vec2 size;
    };
    for (const Word& w : {Word{0, 0.5f, {760, 250}}, Word{1, 0.415f, {840, 250}}}) {
        engine::RectTransform* word = UiFactory::MakeElement(scene, root, "Title", {0.5f, w.anchorY}, {}, w.size);
        UiFactory::AddImage(*word, art.TitleWord(w.line))->SetPreserveAspect(true);
    }

    engine::RectTransform* track = UiFactory::MakeElement(scene, root, "ProgressTrack", {0.5f, 0.2f}, {}, {720, 72});
    UiFactory::AddImage(*track, art.ProgressTrack());
    engine::RectTransform* fill = UiFactory::MakeStretched(scene, track->node(), "ProgressFill", 2);
    auto* loading = canvas->AddComponent<GUILoading>();
    loading->m_ProgressImage = UiFactory::AddImage(*fill, art.ProgressFill());
    // Show and UpdateProgress work purely through the fill amount, so the image is put in Filled
    // mode before the first amount is set.
    loading->m_ProgressImage->SetType(engine::Image::Type::Filled);
    loading->m_ProgressImage->SetFillAmount(0);

    engine::RectTransform* label = UiFactory::MakeElement(scene, root, "Label", {0.5f, 0.2f}, {0, -90}, {720, 60});
    UiFactory::AddLabel(*label, Tr("Loading..."), 40, ArtPalette::kPanelPale);
    // Wired before Hide, because SetCanvasEnabled skips null pointers and would otherwise have
    // nothing to switch off.
    loading->m_Canvas = canvas->GetComponent<engine::Canvas>();
    loading->m_CanvasScaler = canvas->GetComponent<engine::CanvasScaler>();
    loading->Hide();
    return loading;
}

}  // namespace Quarn
