// TapTargets lists what a player can tap: every tagged collider in the world (the booster
// buttons and their plus marks, the chest, the pause button, the tray slots) by its tag, and
// every UI button on the popups' canvases by its object's name, each with its centre and
// whether a tap there would reach it now. The state document lists them and the script's
// `tap-target NAME` taps one, so automation never has to know where a thing is drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace Quarn {

struct TapTarget {
    std::string name;   // the collider's tag, or the button's object name
    std::string owner;  // the root object it hangs under (the popup, for UI buttons)
    bool ui = false;    // a UI button rather than a world collider
    engine::Vec3 world;
    engine::Vec2 screen;  // pixels, origin bottom left
    // Shown, enabled, on screen, topmost at its centre, and touch is taken.
    bool interactive = false;
};

std::vector<TapTarget> FindTapTargets(engine::Scene& scene);
// The target of that name to tap: the first interactive one, else the first; null when none.
const TapTarget* ChooseTapTarget(const std::vector<TapTarget>& targets, const std::string& name);

}  // namespace Quarn
