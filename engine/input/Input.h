// Input turns the platform's pointer events into per-frame touches, the way a phone reports
// them: each touch has a finger id, a phase and a position in screen pixels (origin bottom
// left). The mouse is one touch (finger 0) on the desktop. Events queue between frames and are
// applied at the start of the next frame; a finger changes phase at most once per frame, so a
// press and release inside one frame still show as Began, then Ended on the next frame.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Math.h"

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
    // Called by the scene at the start of each frame.
    void BeginFrame(const Screen& screen);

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

private:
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
};

}  // namespace engine
