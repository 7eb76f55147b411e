// FocusNavigator lets the keyboard and a gamepad press every button the game shows: the arrows
// (d-pad, stick) move the focus to the nearest button that way, Tab and the shoulders step
// through them in reading order (top row first, left to right), and Enter, Space or A press the
// focused one. Any UI button a tap would reach now is focusable: the topmost at its centre,
// active, interactable, on screen, and not opted out (engine::Button::focusable). So a popup or
// screen made anywhere gets focus without telling anyone.
//
// The focused button wears a gold ring (a child image made on first focus, switched off when
// it loses it), shown only while the player is using keys or a pad: a touch hides it, the next
// key brings it back. While focusable buttons are up they take the arrows and Enter; with none
// the keys go to the match (KeyboardPlay).
//
// One per scene; borrows the event system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Button;
class Canvas;
class EventSystem;
class Image;
class Sprite;
}  // namespace engine

namespace Quarn {

class NavInput;

class FocusNavigator : public BaseBehaviour {
public:
    static constexpr const char* kRingName = "Focus Ring";
    static constexpr float kRingOutset = 26;        // canvas units around the button
    static constexpr float kRowTolerance = 0.25f;   // of the smaller button's height: one row
    static constexpr float kRoundTolerance = 0.1f;  // width and height this close: a round button

    // --- authored ---
    engine::EventSystem* m_EventSystem = nullptr;

    void Update() override;
    void LateUpdate() override;

    // Whether focusable buttons are up this frame (computed once a frame, on first ask).
    bool HasFocusables();
    // The focused button (what Enter would press now), or null.
    engine::Button* Focused();
    // Its object's name (the tap target's name), empty when none.
    std::string FocusedName();
    // The ring is shown: keys or a pad were used since the last touch.
    bool keyboardMode() const { return m_KeyboardMode; }
    // The buttons in focus order, this frame.
    const std::vector<engine::Button*>& Focusables();

protected:
    void ReleaseMembers() override;

private:
    struct Candidate {
        engine::Button* button;
        engine::Vec2 centre;  // screen pixels
        float height;
    };
    void Refresh();
    int FocusedIndex();
    void Step(const NavInput& nav);
    int Nearest(int from, int dx, int dy) const;
    void ShowRing(engine::Button* button);
    engine::Image* RingOf(engine::Button& button, bool create);

    uint64_t m_RefreshedFrame = UINT64_MAX;
    std::vector<Candidate> m_Candidates;
    std::vector<engine::Button*> m_Buttons;
    std::vector<engine::Canvas*> m_Canvases;    // scratch
    std::vector<engine::Button*> m_AllButtons;  // scratch
    uint64_t m_FocusedId = 0;                   // the focused button's object
    uint64_t m_RingId = 0;                      // the button whose ring is on
    bool m_KeyboardMode = false;
    std::shared_ptr<engine::Sprite> m_RingSprite, m_RoundRingSprite;
};

}  // namespace Quarn
