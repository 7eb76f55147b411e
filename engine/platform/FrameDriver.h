// FrameDriver runs one frame of the game, the same body for the desktop window, headless runs
// and the browser page, so the frame order lives in one place: the platform's events (input,
// window or canvas size) → the services deliver what arrived → the scene's step (time, screen,
// touches, behaviours, routines, tweens, late update, scene load) → render → present, then the
// first-frame log once. A platform lends its part through a FrameHost; the driver borrows the
// scene, the host and the renderer, all owned by the app and outliving it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

class RenderBackend;
class Renderer;
class Scene;

// What one platform does at the driver's fixed points of a frame.
class FrameHost {
public:
    virtual ~FrameHost();

    // Hands the platform's pending events to the scene and fits its screen. False once the app
    // should close: nothing else of the frame runs.
    virtual bool PumpEvents(Scene& scene) = 0;
    // Lets the run's services deliver what arrived since the last frame.
    virtual void PumpServices(Scene& scene) = 0;
    // The seconds this frame steps.
    virtual float FrameDelta() = 0;
    // Just before the picture is drawn (a window asked to be drawn again).
    virtual void BeforeRender(Scene&) {}
    // After the first frame was presented (or drawn, without a present).
    virtual void OnFirstFrame() {}
    // The end of every frame (pacing, a quit the scene asked for).
    virtual void EndFrame(Scene&) {}
};

class FrameDriver {
public:
    struct Options {
        // Headless runs draw only their first frame; a screenshot draws on demand.
        bool drawEveryFrame = true;
        // Presents each drawn frame through this backend; null: nothing to present.
        RenderBackend* present = nullptr;
        // Logs "First frame N ms after start" (and, with a present, "First frame drawn N ms
        // after start" before it) counted from this time; none: no log.
        std::optional<std::chrono::steady_clock::time_point> startedAt;
    };

    FrameDriver(Scene& scene, FrameHost& host, Renderer& renderer, Options options);

    // One frame. False when the host's events said to close (nothing was stepped).
    bool Step();
    int framesStepped() const { return frames_; }

    // Milliseconds from a time point to now, as the start-up log lines give them.
    static std::string MsSince(std::chrono::steady_clock::time_point start);

private:
    Scene& scene_;
    FrameHost& host_;
    Renderer& renderer_;
    Options options_;
    int frames_ = 0;
};

}  // namespace engine
