// Motion is how the game's pictures follow the player's reduced-motion switch: with it on, the
// camera stays still, decorations rest, and effects go straight to their end state or become
// a short fade, while what they show (and everything the match stores) stays the same. Only
// views call it; the rules and the saves never ask. Stateless; the switch lives in
// PlayerSettings.
#pragma once

#include <algorithm>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/foundation/PlayerSettings.h"

namespace Quarn::Motion {

// The longest a fade may take while motion is reduced: short enough to read as a cut, long
// enough not to flash.
constexpr float kReducedSeconds = 0.08f;

inline bool Reduced() { return PlayerSettings::ReducedMotion(); }

// A fade's or a slide's duration: as designed, or at most kReducedSeconds.
inline float Duration(float designed) { return Reduced() ? std::min(designed, kReducedSeconds) : designed; }

// An effect that only moves something on its way: with motion reduced it jumps to where it
// ends (its callbacks run as they would at the end).
inline void Settle(engine::Tween tween) {
    if (Reduced()) tween.Complete();
}

}  // namespace Quarn::Motion
