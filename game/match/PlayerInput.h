// PlayerInput turns the player's single touch into the game manager's calls: touch-down, move
// and release on a tray slot select, drag and drop the piece there; a tap on an in-world button
// (boosters, chest, pause) makes that button's call. Objects are told apart by the tags of the
// colliders under the touch; touches over UI elements are left to the UI event system.
//
// A scene behaviour; the camera and the event system are authored and borrowed.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Camera;
class EventSystem;
struct Touch;
}  // namespace engine

namespace Quarn {

enum class FingerTouchState { PRESSED = 0, HOLD = 1, RELEASED = 2 };

class PlayerInput : public BaseBehaviour {
public:
    // --- authored ---
    engine::Camera* m_MainCamera = nullptr;
    engine::EventSystem* m_EventSystem = nullptr;

    void Configure();
    void EnableTouch(bool enable) { m_CanTouch = enable; }
    void EnableEventSystem(bool /*enable*/) {}
    void Update() override;

    bool initialized() const { return m_Initialized; }
    bool canTouch() const { return m_CanTouch; }
    bool hasSelected() const { return m_HasSelected; }
    int selectedIndex() const { return m_SelectedIndex; }
    const std::string& selectedObjectTag() const { return m_SelectedObjectTag; }
    FingerTouchState currentTouchState() const { return m_CurrentTouchState; }
    // What a tap on the in-world thing tagged `tag` does (a booster button, the chest, pause).
    void CallButton(const std::string& tag);

protected:
    void ReleaseMembers() override;

private:
    void HandleTouch(const engine::Touch& touch);
    void TouchDown(engine::Vec3 world);
    void TouchMove(engine::Vec3 world);
    void TouchUp(engine::Vec3 world, bool canceled);
    void LoseTouch();
    engine::Vec3 ToWorld(engine::Vec2 screen) const;

    bool m_Initialized = false;
    bool m_CanTouch = false;
    bool m_HasSelected = false;
    bool m_IgnoringTouch = false;  // the followed touch began while touch was off
    int m_SelectedIndex = -1;
    std::string m_SelectedObjectTag;
    int m_CurrentFingerId = 0;
    FingerTouchState m_CurrentTouchState = FingerTouchState::RELEASED;
};

}  // namespace Quarn
