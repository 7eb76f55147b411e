// PlayerSettings are the player's switches beyond sound and music (haptics, patterns on the
// cells, reduced motion, the language), read and written through one place so a change applies
// at once: every setter stores its preference and bumps Version, which a reader that keeps a
// derived state (a painted sprite, a shake, the texts) compares each frame.
//
// A switch the player never set reads as the device's default, which the app tells once at
// start (a gamepad or a phone that vibrates; a browser that asks for reduced motion).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn {

class PlayerSettings {
public:
    PlayerSettings() = delete;

    struct DeviceDefaults {
        bool haptics = false;        // the device can vibrate
        bool reducedMotion = false;  // the system asks for less motion
    };
    static void SetDeviceDefaults(DeviceDefaults defaults);
    static DeviceDefaults deviceDefaults();

    static bool Haptics();
    static bool Patterns();
    static bool ReducedMotion();
    // A tag from ShippedLanguages(); empty when the player follows the system.
    static std::string Language();

    static void SetHaptics(bool on);
    static void SetPatterns(bool on);
    static void SetReducedMotion(bool on);
    // An empty tag follows the system again; a tag the game does not ship is refused (logged).
    static void SetLanguage(std::string_view tag);

    // Bumped by every setter and by SetDeviceDefaults.
    static uint64_t Version();
};

}  // namespace Quarn
