/*
 * Connects SDL to a scene: it opens the window, turns system events into the scene's input, focus
 * and pause calls, and measures and paces frames. PumpEvents hands each event to HandleEvent,
 * which passes keys to HandleKey and pad events to HandleController. Pointer positions are
 * converted with the window and drawable sizes that SyncScreen stored last, so SyncScreen has to
 * run before events are pumped and again after a resize. FrameDelta marks the start of a frame and
 * PaceFrame measures from that mark, so they belong in that order.
 */
#include "engine/desktop/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {

SdlPlatform::~SdlPlatform() {
    // Pads close before their subsystem, the window before the video system. Each step asks what
    // was really started, so this also clears up after an Open that failed halfway.
    for (Controller& c : controllers_) SDL_GameControllerClose(c.handle);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPlatform::Open(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the app closes the game like a player would
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // we map real touches ourselves
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A software renderer draws into the window's own memory; without this SDL would first
    // make a GPU renderer just to show that memory (over 100 ms where the GPU is emulated).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL 2 reads the class from these when the video system starts (it has no hint for it);
    // one the player set is kept.
    if (!options.windowClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    int w = options.width, h = options.height;
    // Keep the phone shape but fit a small display.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // The tighter side decides. For 540 x 960 on a display with 760 usable rows and width to
        // spare, (760 - 40) / 960 = 0.75, so the window opens at 405 x 720.
        float fit = std::min(1.0f, std::min(float(usable.w) / float(w), float(usable.h - 40) / float(h)));
        // At 0.2 or less the bounds are not followed and the requested size stands.
        if (fit > 0.2f && fit < 1.0f) {
            w = int(float(w) * fit);
            h = int(float(h) * fit);
        }
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // Pads are welcome, not needed: the added events open the ones already plugged in too.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("No game controllers: ") + SDL_GetError());
    return true;
}

void SdlPlatform::SyncScreen(Scene& scene, int drawableWidth, int drawableHeight) {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    // At least 1, because these sizes are divisors below and in ToPixelsX and ToPixelsY.
    windowW_ = std::max(windowW_, 1);
    windowH_ = std::max(windowH_, 1);
    drawableW_ = drawableWidth;
    drawableH_ = drawableHeight;
    Screen& s = scene.screen();
    // The safe area goes back to the whole drawable only when the size changes; otherwise the
    // value in the scene is left alone.
    if (s.width != drawableWidth || s.height != drawableHeight) {
        s.width = drawableWidth;
        s.height = drawableHeight;
        s.safeArea = {0, 0, float(drawableWidth), float(drawableHeight)};
    }
    // Pixels per window unit: 800 pixels across a window 400 units wide give 2.
    s.pixelRatio = float(drawableWidth) / float(windowW_);
    float ddpi = 0;
    // When SDL does not know the density, the screen keeps the dpi it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        s.dpi = ddpi * s.pixelRatio;
}

float SdlPlatform::FrameDelta() {
    const uint64_t now = SDL_GetPerformanceCounter();
    // Also the mark PaceFrame measures from.
    const uint64_t last = std::exchange(frameStart_, now);
    // Zero means there was no frame before, so the first one has no length.
    if (last == 0) return 0;
    // Capped, so that after a stall of, say, 3 s the game moves on by 0.1 s and not by one huge
    // step.
    return std::clamp(float(double(now - last) / double(SDL_GetPerformanceFrequency())), 0.0f, 0.1f);
}

void SdlPlatform::PaceFrame(int targetFrameRate) {
    const double spent = double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
    // A rate of zero or less is taken as 1, which avoids dividing by zero. At 60 the target is
    // 16.7 ms: with 5 ms spent the sleep is 11.7 * 0.9, cut to 10 ms, and from 8.3 ms on there is
    // none.
    const double target = 1.0 / std::max(1, targetFrameRate);
    // Short of the whole rest: waking late costs more than a frame that starts a little early.
    if (spent < target * 0.5) SDL_Delay(uint32_t((target - spent) * 1000.0 * 0.9));
}

void SdlPlatform::Shutdown() {
    // Asked with 0, SDL returns every subsystem that is up, so this does nothing when none was
    // started.
    if (SDL_WasInit(0)) SDL_Quit();
}

// Mouse events count in window units, not pixels: with 400 units across 800 pixels, x = 100
// becomes 200.
float SdlPlatform::ToPixelsX(float x) const { return x * float(drawableW_) / float(windowW_); }
// SDL counts y downwards from the top; the game counts upwards from the bottom.
float SdlPlatform::ToPixelsY(float y) const { return float(drawableH_) - y * float(drawableH_) / float(windowH_); }

namespace {

// Goes by key code, not by position, so letters follow the player's keyboard layout. Keypad digits
// and Enter count as the main ones; a key without a match gives none, and HandleKey drops it.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Num1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Num2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Num3;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_r:
            return Key::R;
        case SDLK_s:
            return Key::S;
        case SDLK_b:
            return Key::B;
        case SDLK_p:
            return Key::P;
        case SDLK_q:
            return Key::Q;
        default:
            return std::nullopt;
    }
}

// None for the buttons not listed, such as the stick presses; HandleController then ignores the
// event.
std::optional<PadButton> PadButtonOf(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

bool IsArrow(Key key) { return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down; }

}  // namespace

void SdlPlatform::HandleKey(Scene& scene, const SDL_Event& e) {
    const SDL_Keycode code = e.key.keysym.sym;
    // The back key has no Key value. It goes to PressBack, once per press however long it is held.
    if (code == SDLK_AC_BACK) {
        if (!e.key.repeat) scene.input().PressBack();
        return;
    }
    const std::optional<Key> key = KeyOf(code);
    if (!key) return;
    // A held arrow steps on as the system repeats it; any other key counts once.
    if (e.key.repeat && !IsArrow(*key)) return;
    uint8_t mods = kModNone;
    // Each KMOD mask covers the left and the right key, so either one counts.
    if (e.key.keysym.mod & KMOD_SHIFT) mods |= kModShift;
    if (e.key.keysym.mod & KMOD_CTRL) mods |= kModCtrl;
    if (e.key.keysym.mod & KMOD_GUI) mods |= kModGui;
    // The desktop's own way out, the same request as the game's quit button.
    if (IsQuitChord(*key, mods)) {
        scene.RequestQuit();
        // Stops here, so the chord's key does not reach the game as an ordinary press too.
        return;
    }
    scene.input().KeyDown(*key, mods);
}

void SdlPlatform::OpenController(int deviceIndex) {
    // Joysticks without a known pad mapping are passed over.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("Cannot open the game controller: ") + SDL_GetError());
        return;
    }
    // The device index shifts as devices come and go. The instance id lasts as long as the
    // connection, and later events name the pad by it.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (const Controller& c : controllers_)
        if (c.instanceId == id) {
            SDL_GameControllerClose(pad);  // opened twice: SDL counts the opens
            return;
        }
    controllers_.push_back({pad, id});
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed") +
              (SDL_GameControllerHasRumble(pad) ? " (rumble)" : ""));
}

void SdlPlatform::CloseController(int instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->instanceId != instanceId) continue;
        SDL_GameControllerClose(it->handle);
        controllers_.erase(it);
        Log::Info("Game controller disconnected");
        // The erase has invalidated the iterator, and OpenController keeps ids unique, so there is
        // nothing more to look for.
        return;
    }
}

void SdlPlatform::HandleController(Scene& scene, const SDL_Event& e) {
    Input& in = scene.input();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The field has two meanings: a device index when a pad is added, an instance id when
            // one is removed.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            // With no pad left, no axis event would ever bring the stick back to the middle.
            if (controllers_.empty()) in.SetStick({});
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto button = PadButtonOf(e.cbutton.button)) in.PadDown(*button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // An event carries one axis, so each pad keeps its last value of both and they are
            // sent as a pair. The clamp is for the lower end, where -32768 / 32767 falls just
            // below -1.
            for (Controller& c : controllers_) {
                if (c.instanceId != e.caxis.which) continue;
                // SDL counts y down; the game counts up.
                const float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) c.stickX = v;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) c.stickY = -v;
                in.SetStick({c.stickX, c.stickY});
            }
            break;
        default:
            break;
    }
}

void SdlPlatform::Pulse(const HapticPulse& pulse) {
    // Both motors get the same force; a strength of 0.5 becomes 32767. The clamp keeps the product
    // within 16 bits.
    const auto low = uint16_t(std::clamp(pulse.strength, 0.0f, 1.0f) * 0xffff);
    // In milliseconds and at most one second: 0.25 becomes 250, and 3 becomes 1000.
    const auto ms = uint32_t(std::clamp(pulse.seconds, 0.0f, 1.0f) * 1000.0f);
    for (const Controller& c : controllers_)
        if (SDL_GameControllerHasRumble(c.handle)) SDL_GameControllerRumble(c.handle, low, low, ms);
}

bool SdlPlatform::hasRumble() const {
    for (const Controller& c : controllers_)
        if (SDL_GameControllerHasRumble(c.handle)) return true;
    return false;
}

bool SdlPlatform::PumpEvents(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(scene, e);
    // Looked at only after the queue is empty, so events that came behind the quit are still
    // handled.
    return !quit_;
}

void SdlPlatform::HandleEvent(Scene& scene, const SDL_Event& e) {
    Input& in = scene.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            HandleKey(scene, e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            HandleController(scene, e);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can make mouse events out of touches. Those arrive as finger events too, so
            // taking both would press twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                in.PointerDown(Input::kMouseFinger, {ToPixelsX(float(e.button.x)), ToPixelsY(float(e.button.y))});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.PointerMove(Input::kMouseFinger, {ToPixelsX(float(e.motion.x)), ToPixelsY(float(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            // Only a press that was taken gets its release; one that comes after the focus was
            // lost is dropped, since mouseDown_ is cleared there.
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                in.PointerUp(Input::kMouseFinger, {ToPixelsX(float(e.button.x)), ToPixelsY(float(e.button.y))});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are normalised to the window.
            Vec2 p{e.tfinger.x * float(drawableW_), float(drawableH_) - e.tfinger.y * float(drawableH_)};
            // SDL's finger ids are 64 bits wide and the input takes an int: 12345 becomes 1 + 345
            // = 346.
            int id = 1 + int(e.tfinger.fingerId % 1000);
            if (e.type == SDL_FINGERDOWN)
                in.PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                in.PointerMove(id, p);
            else
                in.PointerUp(id, p);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // The scene hears of a change only, not of a repeated event for the state it
                    // is already in.
                    if (!focused_) {
                        focused_ = true;
                        scene.Focus(true);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (focused_) {
                        focused_ = false;
                        mouseDown_ = false;
                        scene.Focus(false);
                    }
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    scene.Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // The window's old content may be gone by now, so a new frame is asked for
                    // even if nothing in the game changed.
                    redrawRequested_ = true;
                    scene.Pause(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Only noted here; no drawing happens while events are handled.
                    redrawRequested_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
