// WebPlatform is the browser page the game runs in: it keeps the canvas filling the page at the
// device pixel ratio (fitted again on resize and rotation), turns the page's touch and mouse
// events into the scene's pointer events, the browser's back navigation into the back key, and
// the page being hidden (visibilitychange, pagehide) into focus lost and pause (shown again:
// resume and focus), and it times the frames.
// All browser state lives in this one object; the web app owns it and keeps it for the page's
// life.
//
// The events arrive between frames from the browser; they are queued and handed to the scene in
// PumpEvents, except focus lost, which must save at once: a hidden page may get no other frame.
//
// Implemented features:
//  [X] Input: the mouse as finger 0 (left button); touches as fingers 1..n (the game follows
//      one, as on the desktop); a cancelled touch is cancelled; pointer events taken from the
//      page (no scrolling or zoom).
//  [X] Input: Escape and the browser's back (key or navigation: a history entry of its own keeps
//      "back" in the page) -> the back key.
//  [X] Page: hidden -> focus lost (reported once) and pause; shown again -> resume and focus.
//  [X] Canvas: CSS size times the device pixel ratio, fitted again on resize and rotation; the
//      safe area clear of the notch and system bars.
//  [X] Timing: frame times from the page's clock, at most 0.1 s; frames on the display refresh.
// Missing features:
//  [X] Input: the game's keys (Input's Key; arrows repeat; chords with Ctrl, Alt or Meta stay the
//      browser's); gamepads of the standard mapping polled each frame (navigator.getGamepads).
//  [X] Haptics: navigator.vibrate, and a pad's vibrationActuator where the browser has one.
//  [ ] Input: mouse wheel, right and middle buttons, other keys, pen, text input, clipboard.
//  [ ] Timing: the scene's target frame rate (the browser sets the pace).
//  [ ] Page: fullscreen, orientation lock; a player's quit cannot close the tab (it leaves the
//      page instead).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Haptics.h"
#include "engine/input/Keys.h"

namespace engine {

class Input;
class Scene;

class WebPlatform final : public HapticsBackend {
public:
    explicit WebPlatform(std::string canvasSelector = "#canvas");
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    const std::string& canvasSelector() const { return canvas_; }
    // The page address's fragment with its "#" (empty when there is none); one longer than
    // maxBytes comes back cut to maxBytes + 1 bytes, so the caller can refuse it as too long.
    static std::string LocationHash(size_t maxBytes);
    // Takes the fragment off the page's address without loading it again (a reload then starts
    // afresh instead of following it once more).
    static void ClearLocationHash();

    // Starts listening; the scene (borrowed, outliving this) receives focus changes at once.
    void Attach(Scene& scene);
    // Hands the queued input to the scene.
    void PumpEvents(Scene& scene);
    // Sizes the canvas's pixels to its CSS size times the device pixel ratio, and the scene's
    // Screen to them, its safe area clear of the notch and system bars. True when the size
    // changed (the last picture is gone).
    bool FitCanvas(Scene& scene);
    // Seconds since the previous call (0 for the first), at most 0.1.
    float FrameDelta();
    // CSS pixels per canvas pixel, for turning screen points into page points.
    float cssPerPixel() const { return cssPerPixel_; }

    // A vibration where the device has one.
    void Pulse(const HapticPulse& pulse) override;
    // A touch device with navigator.vibrate: haptics are on by default there.
    bool canVibrate() const;
    // The browser's key name ("ArrowLeft", " ", "r") as the game's key.
    static std::optional<Key> KeyOf(std::string_view key);

    // From the page's listeners.
    void OnPageHidden();
    void OnPageShown();
    void OnBack() { ++backPresses_; }
    // From html5.h: a pointer in CSS pixels relative to the canvas.
    enum class Phase { Down, Move, Up, Cancel };
    void OnPointer(int finger, Phase phase, float cssX, float cssY);

private:
    struct PointerEvent {
        int finger;
        Phase phase;
        Vec2 pixels;  // y up from the bottom, canvas pixels
    };

    struct KeyEvent {
        Key key;
        uint8_t mods;
    };
    static constexpr size_t kMaxPads = 4;
    void PollGamepads(Input& in);

    // The canvas less the page's safe-area insets, in canvas pixels.
    static Rect SafeArea(int width, int height, float ratio);

    std::string canvas_;
    Scene* scene_ = nullptr;
    std::vector<PointerEvent> queue_;
    int backPresses_ = 0;
    std::vector<KeyEvent> keys_;
    std::array<uint32_t, kMaxPads> padButtons_{};  // the buttons down at the last poll
    bool focused_ = true;
    bool mouseDown_ = false;
    int width_ = 0, height_ = 0;
    float cssPerPixel_ = 1;
    double lastFrame_ = 0;

    friend struct WebPlatformEvents;
};

}  // namespace engine
