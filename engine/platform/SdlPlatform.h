// SdlPlatform is the desktop window: it opens a resizable, high-DPI aware SDL2 window, turns
// SDL's events into the scene's pointer events, focus changes and quit requests, and keeps the
// scene's Screen in drawable pixels. All SDL state lives in this one object; the app owns it.
//
// Feature checklist: mouse as finger 0 (left button), real touches as fingers 1..n, window
// focus -> Scene::Focus, minimise -> Scene::Pause, resize and DPI changes -> Screen (the scene
// then tells its behaviours, OnScreenResize), close / SIGINT / SIGTERM -> quit request.
#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Scene;

struct WindowOptions {
    std::string title = "Quarn Blocks";
    int width = 540;   // window points
    int height = 960;
};

class SdlPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window; false (with an error logged) when no display is available.
    bool Open(const WindowOptions& options);
    SDL_Window* window() const { return window_; }

    // Handles every pending event. Returns false once the app should close.
    bool PumpEvents(Scene& scene);
    // Refreshes the scene's Screen from the renderer's drawable size.
    void SyncScreen(Scene& scene, int drawableWidth, int drawableHeight);

private:
    void HandleEvent(Scene& scene, const SDL_Event& e);
    float ToPixelsX(float x) const;
    float ToPixelsY(float y) const;

    SDL_Window* window_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool mouseDown_ = false;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 1, windowH_ = 1;
};

}  // namespace engine
