/*
 * Drives a popup through hidden, showing, shown and hiding by fading its backdrop and panel
 * together. Configure has to run first: it finds the parts, records the screen width and puts the
 * popup away. Show and Hide each stop the running fades, start new ones and keep the caller's
 * callback in one shared slot; when the fade that carries the completion ends, OnShown or OnHided
 * settles the state and then the callback runs.
 */
#include "game/ui/BasePopup.h"

#include <utility>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Motion.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {
constexpr engine::Color kClearBlack = ArtPalette::kBlack.WithAlpha(0);
}

// The configured flag is set only after the panel, its group, the backdrop and the canvas are all
// present. The scaler and raycaster are optional and are not checked.
void BasePopup::Configure() {
    FindParts();
    if (!m_ContainerRectTrans || !m_ContainerCanvasGroup) return;
    if (!m_ShadowImage) {
        Logger::e("Can not find Shadow Image!!!");
        return;
    }
    if (!m_Canvas) {
        Logger::e("Can not find Canvas component!!!");
        return;
    }
    m_HasConfigured = true;
    // Read before ParkPanel, which uses it: a width of 1080 parks the panel at x -1080. The value
    // is not refreshed on later shows.
    m_ScreenWidth = float(scene().screen().width);
    m_ContainerCanvasGroup->SetAlpha(0);
    m_ContainerCanvasGroup->SetBlocksRaycasts(false);
    ParkPanel();
    SetCanvasEnabled(false);
    m_ShadowImage->SetEnabled(false);
    m_Status = StatusEnums::Hided;
}

void BasePopup::FindParts() {
    engine::SceneObject& self = sceneObject();
    // These three are looked up as a set, so if one is missing, the others are looked up again too
    // and parts wired by hand may be replaced. The canvas parts below are filled in one by one.
    if (!m_ContainerRectTrans || !m_ContainerCanvasGroup || !m_ShadowImage) {
        engine::Node* contents = node().Find("Contents");
        if (contents) {
            m_ContainerRectTrans = contents->sceneObject()->GetComponent<engine::RectTransform>();
            m_ContainerCanvasGroup = contents->sceneObject()->GetComponent<engine::CanvasGroup>();
        }
        if (!m_ContainerRectTrans || !m_ContainerCanvasGroup) Logger::e("Can not find Contents or Canvas Group!!!");
        m_ShadowImage = self.GetComponent<engine::Image>();
    }
    if (!m_Canvas) m_Canvas = self.GetComponent<engine::Canvas>();
    if (!m_CanvasScaler) m_CanvasScaler = self.GetComponent<engine::CanvasScaler>();
    if (!m_Raycaster) m_Raycaster = self.GetComponent<engine::GraphicRaycaster>();
}

void BasePopup::Show(Callback onCompleted) {
    m_Status = StatusEnums::Showing;
    SetCanvasEnabled(true);
    // A fade still running from an earlier Show or Hide must not finish this one; its caller
    // is told it is over once the new fades have started.
    Callback superseded = TakeSuperseded();
    auto& tweens = scene().tweens();
    if (m_ShadowImage) {
        // Show restarts from fully clear even when it interrupts a Hide, so the backdrop and panel
        // jump to zero before fading in.
        m_ShadowImage->SetColor(kClearBlack);
        m_ShadowImage->SetEnabled(true);
        m_ShadowFade = engine::DOFade(tweens, *m_ShadowImage, kShadowAlpha, Motion::Duration(ANIMATION_DURATION));
    }
    if (m_ContainerRectTrans) m_ContainerRectTrans->SetAnchoredPosition({0, 0});
    if (m_ContainerCanvasGroup) {
        m_ContainerCanvasGroup->SetAlpha(0);
        // Touches are taken from the start of the fade-in, not from its end.
        m_ContainerCanvasGroup->SetBlocksRaycasts(true);
        m_PendingCallback = std::move(onCompleted);
        m_PanelFade =
            engine::DOFade(tweens, *m_ContainerCanvasGroup, 1, Motion::Duration(ANIMATION_DURATION)).OnComplete([this] {
                OnShown();
                // The slot is emptied before the call, so a callback that itself calls Hide or
                // Show finds nothing pending and cannot be run a second time as superseded.
                if (Callback done = std::exchange(m_PendingCallback, nullptr)) done();
            });
    }
    // The old callback may call Show or Hide itself. Coming last, its request replaces the fades
    // started above; run earlier, it would be overwritten by them.
    if (superseded) superseded();
}

void BasePopup::OnShown() { m_Status = StatusEnums::Shown; }

// Fades from the current alpha, so hiding a half-shown popup does not flash. The panel keeps
// blocking touches until OnHided. Here the backdrop's fade carries the completion, where Show uses
// the panel's.
void BasePopup::Hide(Callback onCompleted) {
    m_Status = StatusEnums::Hiding;
    Callback superseded = TakeSuperseded();
    auto& tweens = scene().tweens();
    if (m_ContainerCanvasGroup)
        m_PanelFade = engine::DOFade(tweens, *m_ContainerCanvasGroup, 0, Motion::Duration(ANIMATION_DURATION));
    if (m_ShadowImage) {
        m_PendingCallback = std::move(onCompleted);
        m_ShadowFade =
            engine::DOFade(tweens, *m_ShadowImage, 0, Motion::Duration(ANIMATION_DURATION)).OnComplete([this] {
                OnHided();
                if (Callback done = std::exchange(m_PendingCallback, nullptr)) done();
            });
    }
    if (superseded) superseded();
}

// The fades are stopped before the slot is emptied, and the result is null when no callback was
// waiting.
BasePopup::Callback BasePopup::TakeSuperseded() {
    KillFades();
    return std::exchange(m_PendingCallback, nullptr);
}

// Undoes what Show switched on, and runs before the caller's callback, which therefore already
// sees the Hided status.
void BasePopup::OnHided() {
    SetCanvasEnabled(false);
    if (m_ContainerCanvasGroup) m_ContainerCanvasGroup->SetBlocksRaycasts(false);
    ParkPanel();
    if (m_ShadowImage) m_ShadowImage->SetEnabled(false);
    m_Status = StatusEnums::Hided;
}

void BasePopup::SetCanvasEnabled(bool enabled) {
    if (m_Canvas) m_Canvas->SetEnabled(enabled);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(enabled);
    if (m_Raycaster) m_Raycaster->SetEnabled(enabled);
}

void BasePopup::ParkPanel() {
    if (m_ContainerRectTrans) m_ContainerRectTrans->SetAnchoredPosition({-m_ScreenWidth, 0});
}

void BasePopup::KillFades() {
    m_PanelFade.Kill();
    m_ShadowFade.Kill();
}

// The fades are killed first because their completion handlers capture this object. A callback
// still waiting is dropped without being run.
void BasePopup::ReleaseMembers() {
    KillFades();
    m_PendingCallback = nullptr;
    m_PanelFade = {};
    m_ShadowFade = {};
    m_Canvas = nullptr;
    m_CanvasScaler = nullptr;
    m_Raycaster = nullptr;
    m_ContainerRectTrans = nullptr;
    m_ContainerCanvasGroup = nullptr;
    m_ShadowImage = nullptr;
    BaseBehaviour::ReleaseMembers();
}

engine::SceneObject* BasePopup::BuildObject(engine::Scene& scene, std::string name, engine::Vec2 panelSize,
                                            int sortingOrder) {
    engine::SceneObject* object = UiFactory::MakeCanvas(scene, std::move(name), sortingOrder, true);
    // The backdrop: a plain colour over the whole canvas.
    object->AddComponent<engine::Image>()->SetColor(kClearBlack);
    // The name has to stay "Contents", and the CanvasGroup has to sit on this element, because
    // FindParts looks for exactly that; it takes the backdrop from the Image on the canvas object
    // itself.
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, object->node(), "Contents", {0.5f, 0.5f}, {0, 0}, panelSize);
    panel->sceneObject().AddComponent<engine::CanvasGroup>();
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel());
    return object;
}

}  // namespace Quarn
