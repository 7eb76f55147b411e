/*
 * Pointer, key and pad calls only append to queues, and BeginFrame turns what has gathered into
 * the state the getters read until the next frame. It rebuilds the key and pad arrays first, lets
 * StepStick add to them, and derives the back and any-key flags from the result. Pointer events
 * then change fingers_, which lasts across frames, and touches_ is built anew from it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Input::PointerDown(int fingerId, Vec2 p) { queue_.push_back({EventType::Down, fingerId, p}); }
void Input::PointerMove(int fingerId, Vec2 p) { queue_.push_back({EventType::Move, fingerId, p}); }
void Input::PointerUp(int fingerId, Vec2 p) { queue_.push_back({EventType::Up, fingerId, p}); }
void Input::PointerCancel(int fingerId) { queue_.push_back({EventType::Cancel, fingerId, {}}); }

void Input::CancelAll() {
    for (auto& f : fingers_) PointerCancel(f.id);
}

Input::Finger* Input::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::KeyDown(Key key, uint8_t mods) {
    // BeginFrame indexes keys_ with this code, so Count and anything above it is dropped here. The
    // mask keeps the modifiers clear of kPressedBit.
    if (size_t(key) < size_t(Key::Count)) keyQueue_.push_back({false, uint8_t(key), uint8_t(mods & 0x7f)});
}

void Input::PadDown(PadButton button) {
    if (size_t(button) < size_t(PadButton::Count)) keyQueue_.push_back({true, uint8_t(button), 0});
}

void Input::StepStick(float realDelta) {
    int direction = -1;
    const float ax = std::abs(stick_.x), ay = std::abs(stick_.y);
    if (std::max(ax, ay) >= kStickDeadZone) {
        // A tie goes to the horizontal: (0.6, -0.6) presses DpadRight.
        if (ax >= ay)
            direction = int(stick_.x < 0 ? PadButton::DpadLeft : PadButton::DpadRight);
        else
            direction = int(stick_.y < 0 ? PadButton::DpadDown : PadButton::DpadUp);
    }
    // A new direction presses at once and restarts the long pause; letting go lands here too, with
    // -1 and no press.
    if (direction != stickDirection_) {
        stickDirection_ = direction;
        stickHeld_ = kStickFirstRepeat;
        if (direction >= 0) pads_[size_t(direction)] = true;
        return;
    }
    if (direction < 0) return;
    stickHeld_ -= realDelta;
    // A hair of slack: frames of 1/60 s add up to 0.4 s only roughly in floats.
    if (stickHeld_ > 1e-4f) return;
    // Adding keeps the overshoot, so the rate stays steady: at -0.01 the next wait is 0.14 s.
    stickHeld_ += kStickRepeat;
    if (stickHeld_ <= 0) stickHeld_ = kStickRepeat;  // a long stall repeats once, not many times
    pads_[size_t(direction)] = true;
}

void Input::BeginFrame(const Screen& /*screen*/, float realDelta) {
    back_ = backPending_;
    backPending_ = false;
    keys_.fill(0);
    pads_.fill(false);
    // Every key of the queue lands in this frame; one key pressed twice counts once.
    for (const KeyEvent& e : keyQueue_) {
        if (e.pad)
            pads_[e.code] = true;
        else
            keys_[e.code] = uint8_t(kPressedBit | e.mods);
    }
    keyQueue_.clear();
    // Must come after the clearing above, which would wipe the step, and before anyKeyOrPad_ is
    // worked out from pads_.
    StepStick(realDelta);
    anyKeyOrPad_ = false;
    for (uint8_t k : keys_) anyKeyOrPad_ = anyKeyOrPad_ || k != 0;
    for (bool p : pads_) anyKeyOrPad_ = anyKeyOrPad_ || p;
    // Escape and the pad's B are the back key as well.
    if (keyPressed(Key::Escape) || padPressed(PadButton::B)) back_ = true;
    touches_.clear();
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
    // Taken before the queue moves the positions; phase and delta below compare against it.
    for (auto& f : fingers_) f.lastFramePosition = f.position;

    std::vector<std::pair<int, TouchPhase>> phases;  // finger -> phase decided this frame
    auto decided = [&](int id) {
        return std::find_if(phases.begin(), phases.end(), [&](auto& p) { return p.first == id; }) != phases.end();
    };
    // Stopping early leaves the event and all behind it queued, other fingers' too, so order
    // holds: Down, Up, Down of one finger show as Began, Ended, Began over three frames.
    while (!queue_.empty()) {
        Event e = queue_.front();
        Finger* f = FindFinger(e.fingerId);
        bool isEdge = e.type != EventType::Move;
        // A second press/release of the same finger waits for the next frame.
        if (isEdge && decided(e.fingerId)) break;
        queue_.pop_front();
        switch (e.type) {
            case EventType::Down:
                if (f) break;  // already down: ignore the duplicate
                fingers_.push_back({e.fingerId, e.position, e.position, true});
                phases.emplace_back(e.fingerId, TouchPhase::Began);
                break;
            case EventType::Move:
                if (f) f->position = e.position;
                if (e.fingerId == kMouseFinger) mousePosition_ = e.position;
                break;
            case EventType::Up:
            case EventType::Cancel:
                if (!f || !f->down) break;
                // A cancel carries no position, so the finger keeps its last one.
                if (e.type == EventType::Up) f->position = e.position;
                f->down = false;
                phases.emplace_back(e.fingerId, e.type == EventType::Up ? TouchPhase::Ended : TouchPhase::Canceled);
                break;
        }
        if (e.fingerId == kMouseFinger && e.type != EventType::Cancel) mousePosition_ = e.position;
    }
    for (auto& f : fingers_) {
        // A phase decided above wins over this one: a finger down at (10, 10) and moved to (14,
        // 10) in one frame is Began with a delta of (4, 0).
        TouchPhase phase = f.position == f.lastFramePosition ? TouchPhase::Stationary : TouchPhase::Moved;
        for (auto& [id, ph] : phases)
            if (id == f.id) phase = ph;
        touches_.push_back({f.id, phase, f.position, f.position - f.lastFramePosition});
    }
}

bool Input::GetMouseButtonDown(int button) const {
    const Touch* t = FindTouch(button);
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) const {
    const Touch* t = FindTouch(button);
    // False already in the frame of the release, when GetMouseButtonUp is true.
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonUp(int button) const {
    const Touch* t = FindTouch(button);
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

}  // namespace engine
