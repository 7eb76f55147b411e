/*
 * Translates keys and pad buttons to names and back through two tables indexed by enum value.
 */
#include "engine/input/Keys.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The index is cast straight to Key, so the order must follow the enum. A value added there
// without a name here leaves a null entry, which SameWord cannot take.
constexpr std::array<const char*, size_t(Key::Count)> kKeyNames = {
    "1", "2", "3", "Tab", "Left", "Right", "Up", "Down", "Return", "Space", "Escape", "r", "s", "b", "p", "q"};
constexpr std::array<const char*, size_t(PadButton::Count)> kPadNames = {
    "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // Aliases for input only: KeyName gives back Return and Escape.
    if (SameWord(name, "Enter")) return Key::Return;
    if (SameWord(name, "Esc")) return Key::Escape;
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (SameWord(name, kKeyNames[i])) return Key(i);
    return std::nullopt;
}

const char* KeyName(Key key) { return size_t(key) < kKeyNames.size() ? kKeyNames[size_t(key)] : "?"; }

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (SameWord(name, kPadNames[i])) return PadButton(i);
    return std::nullopt;
}

const char* PadButtonName(PadButton button) {
    // Count and values beyond it give "?".
    return size_t(button) < kPadNames.size() ? kPadNames[size_t(button)] : "?";
}

}  // namespace engine
