#include "engine/desktop/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {

SdlPlatform::~SdlPlatform() {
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
        float fit = std::min(1.0f, std::min(float(usable.w) / float(w), float(usable.h - 40) / float(h)));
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
    return true;
}

void SdlPlatform::SyncScreen(Scene& scene, int drawableWidth, int drawableHeight) {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    windowW_ = std::max(windowW_, 1);
    windowH_ = std::max(windowH_, 1);
    drawableW_ = drawableWidth;
    drawableH_ = drawableHeight;
    Screen& s = scene.screen();
    if (s.width != drawableWidth || s.height != drawableHeight) {
        s.width = drawableWidth;
        s.height = drawableHeight;
        s.safeArea = {0, 0, float(drawableWidth), float(drawableHeight)};
    }
    s.pixelRatio = float(drawableWidth) / float(windowW_);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        s.dpi = ddpi * s.pixelRatio;
}

float SdlPlatform::FrameDelta() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t last = std::exchange(frameStart_, now);
    if (last == 0) return 0;
    return std::clamp(float(double(now - last) / double(SDL_GetPerformanceFrequency())), 0.0f, 0.1f);
}

void SdlPlatform::PaceFrame(int targetFrameRate) {
    const double spent = double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
    const double target = 1.0 / std::max(1, targetFrameRate);
    // Short of the whole rest: waking late costs more than a frame that starts a little early.
    if (spent < target * 0.5) SDL_Delay(uint32_t((target - spent) * 1000.0 * 0.9));
}

void SdlPlatform::Shutdown() {
    if (SDL_WasInit(0)) SDL_Quit();
}

float SdlPlatform::ToPixelsX(float x) const { return x * float(drawableW_) / float(windowW_); }
// SDL counts y downwards from the top; the game counts upwards from the bottom.
float SdlPlatform::ToPixelsY(float y) const { return float(drawableH_) - y * float(drawableH_) / float(windowH_); }

bool SdlPlatform::PumpEvents(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(scene, e);
    return !quit_;
}

void SdlPlatform::HandleEvent(Scene& scene, const SDL_Event& e) {
    Input& in = scene.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.PressBack();
            // The desktop's own way out, the same request as the game's quit button.
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) scene.RequestQuit();
            break;
        case SDL_MOUSEBUTTONDOWN:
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
                    redrawRequested_ = true;
                    scene.Pause(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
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
