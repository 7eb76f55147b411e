// ScriptRunner plays an automation script against a headless scene on the fixed clock: it turns
// world positions into the one finger's screen positions, steps frames, and asks the app for
// screenshots and state documents. It counts on the ranges ParseScript checks, so times and
// frame counts fit their integers.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "game/app/Script.h"

namespace engine {
class Scene;
}

namespace Quarn {

struct ScriptHost {
    std::function<void()> step;                          // one fixed frame
    std::function<bool(const std::string&)> screenshot;  // false when it could not be written
    std::function<bool(const std::string&)> dump;
    std::function<bool()> isPlaying;
    std::function<void(int, int)> resize;  // the screen's new size in pixels
    const volatile std::sig_atomic_t* stopRequested = nullptr;
};

struct ScriptOutcome {
    // 0; 1 (a file could not be written); 2 (a tap-target that is not there or cannot be tapped
    // now, an ad or consent command with nothing to act on); 3 (an until- command timed out)
    int status = 0;
    std::string message;  // why, when status is not 0
};

ScriptOutcome RunScript(engine::Scene& scene, const std::vector<ScriptCommand>& commands, ScriptHost& host,
                        const std::string& fileName);

}  // namespace Quarn
