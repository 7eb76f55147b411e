// The keys and gamepad buttons the game listens to, named once for every platform: the desktop
// window maps SDL's key codes and game-controller buttons to them, the page maps the browser's
// key names and the standard gamepad layout, and automation names them in scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t { Num1, Num2, Num3, Tab, Left, Right, Up, Down, Return, Space, Escape, R, S, B, P, Q, Count };

// Modifier bits held with a key.
enum KeyMod : uint8_t { kModNone = 0, kModShift = 1, kModCtrl = 2, kModGui = 4 };

enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// "1", "Tab", "Left", "Return" (or "Enter"), "Space", "Escape", "r" ...; any case. None for a
// key the game does not use.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);
// SDL's game-controller names: "a", "b", "x", "y", "back", "start", "leftshoulder",
// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* PadButtonName(PadButton button);
// Ctrl+Q, or Cmd+Q on a Mac keyboard: the desktop's own way out, as the game's quit button.
inline bool IsQuitChord(Key key, uint8_t mods) { return key == Key::Q && (mods & (kModCtrl | kModGui)) != 0; }

}  // namespace engine
