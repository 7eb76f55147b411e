// Input turns the platform's pointer events into per-frame touches, the way a phone reports
// them: each touch has a finger id, a phase and a position in screen pixels (origin bottom
// left). The mouse is one touch (finger 0) on the desktop. Events queue between frames and are
// applied at the start of the next frame; a finger changes phase at most once per frame, so a
// press and release inside one frame still show as Began, then Ended on the next frame.
//
// Keys and gamepad buttons queue the same way and count as pressed for the one frame they are
// applied in. Escape and a pad's B are also the back key. The left stick, held past its dead
// zone, presses the d-pad direction it points in, then again after a pause and at a steady
// rate while held (in real time), so it steps through a board or a list as a held key does.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Keys.h"

namespace engine {

struct Screen;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

class Input {
public:
    static constexpr int kMouseFinger = 0;

    // --- platform side ---
    void PointerDown(int fingerId, Vec2 screenPos);
    void PointerMove(int fingerId, Vec2 screenPos);
    void PointerUp(int fingerId, Vec2 screenPos);
    // The touch is lost (the app lost focus, the system took it): it ends as Canceled.
    void PointerCancel(int fingerId);
    void CancelAll();
    // The back key (Escape on the desktop, the system back button on phones).
    void PressBack() { backPending_ = true; }
    void KeyDown(Key key, uint8_t mods = kModNone);
    void PadDown(PadButton button);
    // The left stick, each axis -1 .. 1, y up; (0, 0) when let go or the pad is gone.
    void SetStick(Vec2 stick) { stick_ = stick; }
    // Called by the scene at the start of each frame, with the real seconds since the last.
    void BeginFrame(const Screen& screen, float realDelta = 0);

    // --- game side ---
    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[size_t(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    // The mouse as buttons (button 0 is finger 0).
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    // The back key went down since the last frame.
    bool backPressed() const { return back_; }
    // Someone used this frame's back press for its own (a held piece put back): nobody else sees it.
    void ClaimBack() { back_ = false; }
    // Went down since the last frame; `mods` with the modifiers it was pressed with.
    bool keyPressed(Key key) const { return keys_[size_t(key)] != 0; }
    uint8_t keyMods(Key key) const { return uint8_t(keys_[size_t(key)] & ~kPressedBit); }
    bool padPressed(PadButton button) const { return pads_[size_t(button)]; }
    // Any key or pad button this frame (the stick's steps count).
    bool anyKeyOrPad() const { return anyKeyOrPad_; }
    Vec2 stick() const { return stick_; }

    static constexpr float kStickDeadZone = 0.5f;
    static constexpr float kStickFirstRepeat = 0.4f;  // seconds held before the first repeat
    static constexpr float kStickRepeat = 0.15f;      // seconds between repeats after it

private:
    static constexpr uint8_t kPressedBit = 0x80;
    void StepStick(float realDelta);
    enum class EventType { Down, Move, Up, Cancel };
    struct Event {
        EventType type;
        int fingerId;
        Vec2 position;
    };
    struct Finger {
        int id;
        Vec2 position;
        Vec2 lastFramePosition;
        bool down;
    };
    Finger* FindFinger(int id);

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;  // fingers currently down, in touch-down order
    std::vector<Touch> touches_;   // this frame's touches
    Vec2 mousePosition_;
    bool backPending_ = false;
    bool back_ = false;
    struct KeyEvent {
        bool pad;
        uint8_t code;
        uint8_t mods;
    };
    std::deque<KeyEvent> keyQueue_;
    std::array<uint8_t, size_t(Key::Count)> keys_{};  // kPressedBit | mods, this frame
    std::array<bool, size_t(PadButton::Count)> pads_{};
    bool anyKeyOrPad_ = false;
    Vec2 stick_;
    int stickDirection_ = -1;  // the d-pad button the stick holds, -1 none
    float stickHeld_ = 0;      // seconds to the next repeat
};

}  // namespace engine
