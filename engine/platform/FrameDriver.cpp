/*
 * Runs a frame as a fixed chain of calls: the host's events and services, the scene's step by the
 * host's delta, drawing, the first-frame notice and the host's end of frame. The driver's own
 * changing state is a frame count, and the first frame is drawn whatever drawEveryFrame says.
 */
#include "engine/platform/FrameDriver.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

FrameHost::~FrameHost() = default;

FrameDriver::FrameDriver(Scene& scene, FrameHost& host, Renderer& renderer, Options options)
    : scene_(scene), host_(host), renderer_(renderer), options_(options) {}

std::string FrameDriver::MsSince(std::chrono::steady_clock::time_point start) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return std::to_string(ms.count());
}

bool FrameDriver::Step() {
    // A close leaves before the count goes up, so framesStepped does not include this call.
    if (!host_.PumpEvents(scene_)) return false;
    host_.PumpServices(scene_);
    scene_.Step(host_.FrameDelta());
    // The old count is compared, so this is true just once, when frames_ goes from 0 to 1.
    const bool first = frames_++ == 0;
    if (first || options_.drawEveryFrame) {
        host_.BeforeRender(scene_);
        renderer_.Render(scene_);
        if (options_.present) {
            if (first && options_.startedAt)
                Log::Info("First frame drawn " + MsSince(*options_.startedAt) + " ms after start");
            options_.present->Present();
        }
    }
    if (first) {
        // The start-up figure scripts/startup-time.sh reads.
        if (options_.startedAt) Log::Info("First frame " + MsSince(*options_.startedAt) + " ms after start");
        host_.OnFirstFrame();
    }
    host_.EndFrame(scene_);
    return true;
}

}  // namespace engine
