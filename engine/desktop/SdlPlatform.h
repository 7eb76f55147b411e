// SdlPlatform is the desktop window: it opens a resizable, high-DPI aware SDL2 window, turns
// SDL's events into the scene's pointer events, focus changes and quit requests, and keeps the
// scene's Screen in drawable pixels, and it paces the frame loop. All SDL state lives in this one
// object; the app owns it.
//
// Implemented features:
//  [X] Input: the mouse as finger 0 (left button); real touches as fingers 1..n.
//  [X] Input: Escape and the Android back key -> the back key; Ctrl+Q (Cmd+Q) -> quit request.
//  [X] Input: the game's keys (Input's Key: 1-3, Tab, arrows, Return, Space, R, S, B, P), held
//      arrows repeating; game controllers hot-plugged (SDL_CONTROLLERDEVICEADDED/REMOVED), their
//      buttons as Input's PadButton and the left stick as Input's stick.
//  [X] Haptics: a pulse rumbles every open controller that can (SDL_GameControllerRumble).
//  [X] Window: focus -> Scene::Focus (losing it cancels every touch); minimise -> Scene::Pause;
//      close -> quit request.
//  [X] Window: resize and DPI changes -> Screen (the scene then tells its behaviours,
//      OnScreenResize); a request to draw again when exposed, resized or shown.
//  [X] Window: the phone shape, shrunk to fit a small display at open; the software renderer
//      where there is no GPU (SdlRenderBackend::CreateForWindow).
//  [X] Timing: frame times from the high-resolution counter, at most 0.1 s; the rest of a short
//      frame slept out.
// Missing features:
//  [ ] Input: mouse wheel, right and middle buttons, other keys, the right stick and triggers,
//      text input, clipboard.
//  [ ] Window: safe area insets (always the whole window); fullscreen.
//  [ ] Signals: SIGINT and SIGTERM are left to the app.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Haptics.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Scene;

struct WindowOptions {
    std::string title = "Quarn Blocks";
    int width = 540;  // window points
    int height = 960;
    // The window's class (X11 WM_CLASS, the Wayland app id): the desktop entry names the same
    // one, so the desktop shows the window under the game's name and icon. Empty: SDL's default.
    std::string windowClass;
};

class SdlPlatform final : public HapticsBackend {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window; false (with an error logged) when no display is available.
    bool Open(const WindowOptions& options);
    SDL_Window* window() const { return window_; }

    // Handles every pending event. Returns false once the app should close.
    bool PumpEvents(Scene& scene);
    // Refreshes the scene's Screen from the renderer's drawable size.
    void SyncScreen(Scene& scene, int drawableWidth, int drawableHeight);
    // Whether the window asked to be drawn again (exposed, resized, shown) since the last call.
    bool TakeRedrawRequest() { return std::exchange(redrawRequested_, false); }

    // Seconds since the previous call (0 for the first), at most 0.1: a long stall (a dragged
    // window, a breakpoint) counts as one slow frame, not a jump.
    float FrameDelta();
    // Sleeps out the rest of the frame begun at the last FrameDelta when it was short, so that
    // without vsync the loop keeps to the target rate instead of spinning.
    void PaceFrame(int targetFrameRate);

    // A rumble on every connected controller that has one.
    void Pulse(const HapticPulse& pulse) override;
    // Some connected controller can rumble.
    bool hasRumble() const;
    int controllerCount() const { return int(controllers_.size()); }

    // Releases what SDL keeps for the whole process; call once every window, renderer and audio
    // device is gone.
    static void Shutdown();

private:
    void HandleEvent(Scene& scene, const SDL_Event& e);
    void HandleKey(Scene& scene, const SDL_Event& e);
    void HandleController(Scene& scene, const SDL_Event& e);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    float ToPixelsX(float x) const;
    float ToPixelsY(float y) const;

    SDL_Window* window_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool mouseDown_ = false;
    bool redrawRequested_ = true;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 1, windowH_ = 1;
    struct Controller {
        _SDL_GameController* handle;
        int instanceId;
        float stickX = 0, stickY = 0;
    };
    std::vector<Controller> controllers_;
    uint64_t frameStart_ = 0;  // performance counter at the last FrameDelta; 0 before the first
};

}  // namespace engine
