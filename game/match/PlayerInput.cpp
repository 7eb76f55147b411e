/*
 * Follows one finger from press to release and turns it into calls on GameManager. Update picks
 * the touch, HandleTouch sorts it by phase, and TouchDown, TouchMove and TouchUp act on a world
 * point from ToWorld. A press on a tray slot starts a drag at once, while a press on another
 * collider is only remembered by its tag and becomes a CallButton on release. A drag that loses
 * its finger ends as cancelled. Update handles no touch until Configure has run.
 */
#include "game/match/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdManager.h"
#include "game/match/GameManager.h"
#include "game/screens/GUIMenu.h"

namespace Quarn {

namespace {

// The tray slot a selection-area tag stands for, or -1.
int SlotOfTag(const std::string& tag) {
    if (tag == "Selection Area 1") return 0;
    if (tag == "Selection Area 2") return 1;
    if (tag == "Selection Area 3") return 2;
    return -1;
}

}  // namespace

void PlayerInput::Configure() {
    if (m_EventSystem) m_EventSystem->SetEnabled(true);
    // Input reports every finger; the per-frame handling follows one and treats a second as lost.
    m_Initialized = true;
    m_CanTouch = true;
}

void PlayerInput::Update() {
    // Raised afresh each frame and lowered again by TouchDown and TouchMove, so it comes before
    // the early returns; otherwise it could stay down after the finger has lifted.
    Vantor::Ads::AdManager::Instance()->pCanShowBanner = true;
    if (!m_Initialized) return;
    if (m_EventSystem && m_EventSystem->IsPointerOverUI(engine::Input::kMouseFinger)) return;
    const engine::Input& input = scene().input();
    if (input.touchCount() == 1) {
        const engine::Touch& touch = input.GetTouch(0);
        // A finger id is adopted only while no touch is in progress, so another finger cannot take
        // over a drag halfway.
        if (m_CurrentTouchState == FingerTouchState::RELEASED) m_CurrentFingerId = touch.fingerId;
        if (touch.fingerId == m_CurrentFingerId) {
            HandleTouch(touch);
            return;
        }
    }
    m_IgnoringTouch = false;
    // Reached with no finger, with several, or with one whose id is not the followed one. If
    // finger 0 drags and finger 1 joins, the drag is cancelled; when finger 0 then lifts, finger 1
    // is followed but holds nothing until a new press.
    if (m_CurrentTouchState != FingerTouchState::RELEASED) LoseTouch();
}

void PlayerInput::HandleTouch(const engine::Touch& touch) {
    using engine::TouchPhase;
    engine::Vec3 world = ToWorld(touch.position);
    const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.phase == TouchPhase::Began) {
        // While touch is off a new touch-down is not taken up, nor the rest of that touch; a
        // drag already held goes on.
        m_IgnoringTouch = !m_CanTouch;
        if (m_IgnoringTouch) return;
        m_CurrentTouchState = FingerTouchState::PRESSED;
        TouchDown(world);
    }
    if (m_IgnoringTouch) {
        if (ends) m_IgnoringTouch = false;
        return;
    }
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
        m_CurrentTouchState = FingerTouchState::HOLD;
        TouchMove(world);
    }
    if (ends) {
        m_CurrentTouchState = FingerTouchState::RELEASED;
        // A touch the system took away (focus lost) is a cancelled drag, never a drop.
        TouchUp(world, touch.phase == TouchPhase::Canceled);
    }
}

void PlayerInput::TouchDown(engine::Vec3 world) {
    engine::PointHit hit = scene().physics().OverlapPoint({world.x, world.y});
    if (!hit) return;
    int slot = SlotOfTag(hit.tag());
    if (slot >= 0) {
        m_SelectedIndex = slot;
        m_HasSelected = true;
        GameManager::Instance()->SelectBlock(m_SelectedIndex, world);
    } else {
        // Only noted here. The call waits for the release, so a finger that slides off the button
        // first presses nothing.
        m_SelectedObjectTag = hit.tag();
    }
    // No banner refresh while the player is touching the game.
    Vantor::Ads::AdManager::Instance()->pCanShowBanner = false;
}

void PlayerInput::TouchMove(engine::Vec3 world) {
    if (m_HasSelected) GameManager::Instance()->MoveBlock(m_SelectedIndex, world);
    Vantor::Ads::AdManager::Instance()->pCanShowBanner = false;
}

void PlayerInput::TouchUp(engine::Vec3 world, bool canceled) {
    if (m_HasSelected) {
        GameManager::Instance()->UnselectBlock(m_SelectedIndex, world, canceled);
        m_HasSelected = false;
    } else if (!m_SelectedObjectTag.empty() && !canceled) {
        // Looked up again at the release point: a press on "Chest" lifted over "Pause Button"
        // calls neither.
        engine::PointHit hit = scene().physics().OverlapPoint({world.x, world.y});
        if (hit && hit.tag() == m_SelectedObjectTag) CallButton(m_SelectedObjectTag);
    }
    m_SelectedObjectTag.clear();
}

void PlayerInput::LoseTouch() {
    m_HasSelected = false;
    m_CurrentTouchState = FingerTouchState::RELEASED;
    m_SelectedObjectTag.clear();
    if (m_SelectedIndex >= 0) GameManager::Instance()->UnselectBlock(m_SelectedIndex, {0, 0, 0}, true);
}

// KeyboardPlay calls this too, so it makes no hit test and does not look at m_CanTouch; that is up
// to the caller. A tag without a branch, such as a tray slot's, does nothing.
void PlayerInput::CallButton(const std::string& tag) {
    GameManager* gm = GameManager::Instance();
    if (tag == "Use Rotate")
        gm->SelectBoosterRotate();
    else if (tag == "Buy Rotate")
        gm->ShowRotateRewardedVideoPopup();
    else if (tag == "Buy Switch")
        gm->ShowSwitchRewardedVideoPopup();
    else if (tag == "Buy Bomb")
        gm->ShowBombRewardedVideoPopup();
    else if (tag == "Use Switch")
        gm->SelectBoosterSwitch();
    else if (tag == "Use Bomb")
        gm->SelectBoosterBomb();
    else if (tag == "Chest")
        gm->OnChestPressed();
    else if (tag == "Pause Button")
        gm->OnPressedPauseButton();
    else if (tag == GUIMenu::kCalendarButtonTag && gm->header())
        gm->header()->PressedCalendar();
}

// The authored camera wins over the scene's main one. Depth is flattened to 0 so that drags stay
// in the board's plane, and with no camera at all the result is the origin.
engine::Vec3 PlayerInput::ToWorld(engine::Vec2 screen) const {
    engine::Camera* camera = m_MainCamera ? m_MainCamera : scene().mainCamera();
    if (!camera) return {};
    engine::Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

void PlayerInput::ReleaseMembers() {
    m_MainCamera = nullptr;
    m_EventSystem = nullptr;
    m_SelectedObjectTag.clear();
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
