/*
 * Builds a small panel on its own canvas and shows or hides it by switching the canvas and its
 * raycaster together. Show stores the caller's callback and the boosters held, and NoThanks is the
 * one path that runs that callback. Hide drops the callback, so each Show is declined at most
 * once. The pop tween is killed whenever the panel closes or is released, so it does not go on
 * working on a node nobody shows.
 */
#include "game/screens/GUIBoosterPrompt.h"
#include "game/foundation/Translate.h"

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

void GUIBoosterPrompt::Configure() {
    if (!m_Canvas) m_Canvas = sceneObject().GetComponent<engine::Canvas>();
    if (!m_Raycaster) m_Raycaster = sceneObject().GetComponent<engine::GraphicRaycaster>();
    m_Open = false;
    SetCanvasEnabled(false);
}

// With neither booster held this falls through to the Switch text, so callers should pass at least
// one true.
std::string GUIBoosterPrompt::Message(bool switchHeld, bool bombHeld) {
    if (switchHeld && bombHeld) return Tr("Use your Switch or your Bomb to play on");
    return bombHeld ? Tr("Use your Bomb to play on") : Tr("Use your Switch to play on");
}

void GUIBoosterPrompt::Show(bool switchHeld, bool bombHeld, std::function<void()> onDeclined) {
    m_OnDeclined = std::move(onDeclined);
    m_Switch = switchHeld;
    m_Bomb = bombHeld;
    if (m_MessageText) m_MessageText->SetText(Message(switchHeld, bombHeld));
    // Remembered before the flag is set. A Show on an open panel swaps the callback and the text
    // but does not replay the pop.
    const bool wasOpen = m_Open;
    m_Open = true;
    SetCanvasEnabled(true);
    if (wasOpen || !m_PanelRectTrans) return;
    m_Pop.Kill();
    // Every opening starts from 0.7, whatever scale a killed pop left behind. OutBack overshoots 1
    // a little before it settles there.
    m_PanelRectTrans->node().SetLocalScale(0.7f);
    m_Pop = engine::DOScale(scene().tweens(), m_PanelRectTrans->node(), 1, kPopTime).SetEase(engine::Ease::OutBack);
}

void GUIBoosterPrompt::Hide() {
    m_OnDeclined = nullptr;
    m_Open = false;
    m_Pop.Kill();
    SetCanvasEnabled(false);
}

void GUIBoosterPrompt::NoThanks() {
    SoundManager::Instance()->PlayClick();
    // Taken out before Hide, which clears the member. It is called last, when the panel is already
    // closed, so the callback may open the prompt again without being undone by this method.
    std::function<void()> declined = std::move(m_OnDeclined);
    Hide();
    if (declined) declined();
}

// The raycaster goes with the canvas, so a hidden panel takes no touch.
void GUIBoosterPrompt::SetCanvasEnabled(bool enabled) {
    if (m_Canvas) m_Canvas->SetEnabled(enabled);
    if (m_Raycaster) m_Raycaster->SetEnabled(enabled);
}

void GUIBoosterPrompt::ReleaseMembers() {
    m_Pop.Kill();
    m_OnDeclined = nullptr;
    m_Canvas = nullptr;
    m_Raycaster = nullptr;
    m_PanelRectTrans = nullptr;
    m_MessageText = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored panel ---

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;

}  // namespace

GUIBoosterPrompt* GUIBoosterPrompt::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIBoosterPrompt", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    // The upper half of the board: the tray and the booster buttons stay clear below it.
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, canvas->node(), "Contents", {0.5f, 0.5f}, {0, 330}, {860, 420});
    // The panel is 860 by 420 and centred 330 above the middle of the canvas, so its lower edge
    // stays 120 above the middle.
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel());

    engine::RectTransform* title =
        UiFactory::MakeElement(scene, panel->node(), "Title", {0.5f, 1}, {0, -85}, {780, 110});
    UiFactory::AddOutlinedLabel(*title, Tr("No piece fits!"), 76, kInk)->SetColor(ArtPalette::kPopupGold);
    engine::RectTransform* message =
        UiFactory::MakeElement(scene, panel->node(), "Message", {0.5f, 0.5f}, {0, 10}, {800, 70});
    auto* screen = canvas->AddComponent<GUIBoosterPrompt>();
    // The text for both boosters is only a first filling; Show replaces it with the one that
    // applies.
    screen->m_MessageText = UiFactory::AddLabel(*message, Message(true, true), 44, engine::Color::White());
    // The translated line can be longer than the 800 wide box, so the font gives way instead of
    // the text running out.
    screen->m_MessageText->SetShrinkToFit(true);

    engine::RectTransform* decline =
        UiFactory::MakeElement(scene, panel->node(), kNoThanksButton, {0.5f, 0}, {0, 75}, {440, 100});
    UiFactory::AddImage(*decline, nullptr, ArtPalette::kWhite.WithAlpha(0));  // the touch area
    // The listener holds a plain pointer. The button sits under the same canvas object that
    // carries the screen.
    decline->sceneObject().AddComponent<engine::Button>()->AddListener([screen] { screen->NoThanks(); });
    engine::RectTransform* text = UiFactory::MakeStretched(scene, decline->node(), "Label");
    UiFactory::AddLabel(*text, Tr("No thanks"), 54, kPanelPale);

    screen->m_Canvas = canvas->GetComponent<engine::Canvas>();
    screen->m_Raycaster = canvas->GetComponent<engine::GraphicRaycaster>();
    screen->m_PanelRectTrans = panel;
    // Runs after the canvas and raycaster are known, so the panel is created closed.
    screen->Configure();
    return screen;
}

}  // namespace Quarn
