// NavInput reads this frame's keys and gamepad buttons as the game's few intents, so the piece
// control and the buttons' focus agree on what each key means:
//
//   keyboard              gamepad              intent
//   arrows                d-pad, left stick    Left / Right / Up / Down
//   Return, Space         A                    Confirm (drop, press the focused button)
//   Tab / Shift+Tab       right / left shoulder Next / Previous (tray slot, focused button)
//   1, 2, 3               -                    Slot 1..3
//   R, S, B               X, Back, Y           Rotate, Switch, Bomb
//   P                     Start                Pause
//
// Escape and B are the back key (Input's backPressed), not an intent here.
#pragma once

#include <cstdint>

namespace engine {
class Input;
}

namespace Quarn {

enum class NavIntent : uint8_t {
    Left,
    Right,
    Up,
    Down,
    Confirm,
    Next,
    Previous,
    Slot1,
    Slot2,
    Slot3,
    Rotate,
    Switch,
    Bomb,
    Pause,
    Count
};

class NavInput {
public:
    explicit NavInput(const engine::Input& input);
    bool Has(NavIntent intent) const { return (bits_ >> unsigned(intent)) & 1u; }
    bool Any() const { return bits_ != 0; }
    // The arrow or d-pad step this frame: (-1, 0), (1, 0), (0, 1), (0, -1), or (0, 0).
    int dx() const { return int(Has(NavIntent::Right)) - int(Has(NavIntent::Left)); }
    int dy() const { return int(Has(NavIntent::Up)) - int(Has(NavIntent::Down)); }

private:
    void Set(NavIntent intent) { bits_ |= 1u << unsigned(intent); }
    uint32_t bits_ = 0;
};

}  // namespace Quarn
