/*
 * Turns the keys and pad buttons pressed this frame into a set of bits, one per intent. The whole
 * reading happens in the constructor, so an object describes a single frame and a new one is made
 * for the next.
 */
#include "game/ui/NavInput.h"

#include "engine/input/Input.h"

namespace Quarn {

NavInput::NavInput(const engine::Input& input) {
    using engine::Key;
    using engine::PadButton;
    // Bits are only ever added: Return and A together still give one Confirm, and Left with Right
    // sets both, which dx() cancels to 0.
    auto key = [&](Key k, NavIntent i) {
        if (input.keyPressed(k)) Set(i);
    };
    auto pad = [&](PadButton b, NavIntent i) {
        if (input.padPressed(b)) Set(i);
    };
    key(Key::Left, NavIntent::Left);
    key(Key::Right, NavIntent::Right);
    key(Key::Up, NavIntent::Up);
    key(Key::Down, NavIntent::Down);
    key(Key::Return, NavIntent::Confirm);
    key(Key::Space, NavIntent::Confirm);
    // Tab is read apart from the others because Shift decides its intent, so one press gives
    // either Next or Previous.
    if (input.keyPressed(Key::Tab))
        Set(input.keyMods(Key::Tab) & engine::kModShift ? NavIntent::Previous : NavIntent::Next);
    key(Key::Num1, NavIntent::Slot1);
    key(Key::Num2, NavIntent::Slot2);
    key(Key::Num3, NavIntent::Slot3);
    key(Key::R, NavIntent::Rotate);
    key(Key::S, NavIntent::Switch);
    key(Key::B, NavIntent::Bomb);
    key(Key::P, NavIntent::Pause);
    pad(PadButton::DpadLeft, NavIntent::Left);
    pad(PadButton::DpadRight, NavIntent::Right);
    pad(PadButton::DpadUp, NavIntent::Up);
    pad(PadButton::DpadDown, NavIntent::Down);
    pad(PadButton::A, NavIntent::Confirm);
    pad(PadButton::RightShoulder, NavIntent::Next);
    pad(PadButton::LeftShoulder, NavIntent::Previous);
    pad(PadButton::X, NavIntent::Rotate);
    pad(PadButton::Back, NavIntent::Switch);
    pad(PadButton::Y, NavIntent::Bomb);
    pad(PadButton::Start, NavIntent::Pause);
}

}  // namespace Quarn
