/*
 * Shows and hides a loading overlay by switching its canvas, scaler and raycaster together, while
 * a routine rewrites the text. Show looks up missing parts, turns them on and starts a fresh
 * routine; Hide stops the routine and turns them off. m_TextRoutine links the two: it holds the
 * handle of the current loop, which has no end of its own and must be stopped from outside.
 */
#include "game/screens/GUIWaitingScreen.h"
#include "game/foundation/Translate.h"

#include "engine/render/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

// TRANSLATORS: one to three dots follow, counting while the player waits.
std::string GUIWaitingScreen::TextFor(int step) { return Tr("loading") + std::string(size_t(step % 3 + 1), '.'); }

void GUIWaitingScreen::Configure() {
    FindParts();
    SetCanvasEnabled(false);
}

void GUIWaitingScreen::Show() {
    FindParts();
    SetCanvasEnabled(true);
    // A second Show without a Hide would otherwise leave two loops writing the same text.
    StopTextRoutine();
    m_TextRoutine = StartRoutine(TextRoutine());
}

void GUIWaitingScreen::Hide() {
    StopTextRoutine();
    SetCanvasEnabled(false);
}

bool GUIWaitingScreen::isTextRoutineRunning() const {
    return m_TextRoutine && scene().routines().IsRunning(m_TextRoutine);
}

// Real time: the overlay keeps moving while the game's clock is stopped for an ad.
engine::Routine GUIWaitingScreen::TextRoutine() {
    // The count runs 0, 1, 2, 0, giving one, two, three and again one dot. The first text is set
    // before the wait, so a reopened overlay does not keep the dots it was hidden with.
    int count = 0;
    if (_text) _text->SetText(TextFor(count));
    while (true) {
        co_await engine::RealSeconds(kStepSeconds);
        count = (count + 1) % 3;
        if (_text) _text->SetText(TextFor(count));
    }
}

void GUIWaitingScreen::FindParts() {
    if (!m_CanvasScaler) m_CanvasScaler = sceneObject().GetComponent<engine::CanvasScaler>();
    if (!m_Raycaster) m_Raycaster = sceneObject().GetComponent<engine::GraphicRaycaster>();
}

void GUIWaitingScreen::SetCanvasEnabled(bool enabled) {
    if (_canvas) _canvas->SetEnabled(enabled);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(enabled);
    if (m_Raycaster) m_Raycaster->SetEnabled(enabled);
}

void GUIWaitingScreen::StopTextRoutine() {
    if (m_TextRoutine) StopRoutine(m_TextRoutine);
    // Cleared so that a later call does not stop the same handle again.
    m_TextRoutine = {};
}

void GUIWaitingScreen::ReleaseMembers() {
    m_TextRoutine = {};
    _canvas = nullptr;
    _text = nullptr;
    m_CanvasScaler = nullptr;
    m_Raycaster = nullptr;
    BaseBehaviour::ReleaseMembers();
}

GUIWaitingScreen* GUIWaitingScreen::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIWaitingScreen", kSortingOrder, true);
    // The dim backdrop is a raycast target, so the overlay swallows every touch.
    canvas->AddComponent<engine::Image>()->SetColor(ArtPalette::kBlack.WithAlpha(0.6f));
    engine::RectTransform* panel = UiFactory::MakeElement(scene, canvas->node(), "Panel", {0.5f, 0.5f}, {}, {520, 200});
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel());
    engine::RectTransform* label = UiFactory::MakeStretched(scene, panel->node(), "Text", 20);
    // Goes on the canvas object itself, where FindParts looks for the scaler and raycaster. The
    // canvas and text have no such lookup and are wired by hand, the canvas before Configure,
    // which skips a null one.
    auto* screen = canvas->AddComponent<GUIWaitingScreen>();
    screen->_canvas = canvas->GetComponent<engine::Canvas>();
    screen->_text = UiFactory::AddLabel(*label, TextFor(0), 56);
    screen->Configure();
    return screen;
}

}  // namespace Quarn
