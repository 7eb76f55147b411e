// IdleDecorations lets the loops that only decorate a still screen (the chest breathing, a
// booster button's pulse) rest once nobody has touched the game for kRestAfterSeconds: each
// such loop pauses at the end of its current round, so the picture stops changing and the
// window stops drawing. The next touch (a finger or the mouse down, the back key) wakes them
// where they stopped. Everything else moves as before; nothing that follows the player's input
// or the match rests. With the player's reduced motion on they rest all the time: a loop added
// then never starts, one already playing rests at the end of its round, and touches do not wake
// them until the switch is off again.
//
// One per match scene, on its own object; decorations find it with Find and register their
// endless loops with Add (which takes the loop's OnStepComplete). Without one (a test scene)
// the loops never rest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
}

namespace Quarn {

class IdleDecorations : public BaseBehaviour {
public:
    static constexpr float kRestAfterSeconds = 10;

    static IdleDecorations* Find(engine::Scene& scene);
    // Registers an endless loop: from now on it rests at the end of a round once the game has
    // been left alone, and plays on at the next touch.
    void Add(engine::Sequence loop);

    // Seconds of game time (unscaled) since the last touch.
    float untouchedSeconds() const { return m_Untouched; }
    bool resting() const { return m_Still || m_Untouched >= kRestAfterSeconds; }
    // How many registered loops are resting now.
    int restingLoops() const;

    void Update() override;

protected:
    void ReleaseMembers() override;

private:
    bool Touched() const;
    void Wake();

    // Follows the reduced-motion switch (read again only when the settings change).
    void FollowSettings();

    float m_Untouched = 0;
    bool m_Still = false;
    uint64_t m_SettingsVersion = 0;
    std::vector<engine::Sequence> m_Loops;
};

}  // namespace Quarn
