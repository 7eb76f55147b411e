// BreakBlockAnimation is the fragment that flies off when a cell breaks or a tray piece is thrown
// away: it pops a little, spins, jumps up and falls out of view (or, hit by the bomb, is flung
// away from the blast), then returns its object to the pool with its local scale back at 1.
// It lives on a pooled effect object (EffectTemplates::BreakingEffect) next to the sprite
// renderer it borrows; the caller places the object and starts it once.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/art/ArtBook.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Quarn {

class BreakBlockAnimation : public BaseBehaviour {
public:
    // How far below its start a normally broken fragment falls, in world units.
    static constexpr float kFallDepth = 15;
    // How far a bomb flings a fragment along the blast direction.
    static constexpr float kBlastDistance = 15;

    engine::SpriteRenderer* m_Renderer = nullptr;  // filled from the own object when not wired

    void Awake() override;
    // Given back early (a board wipe): the animation stops, so it cannot cut a later life short.
    void OnDespawn() override;

    // Shows `sprite` and plays the normal break: up, then down 15 units below the start.
    void Break(SpritePtr sprite);
    // Shows `sprite` and flings the fragment away from `explodingPoint`; it does not fall.
    void BreakByBomb(engine::Vec3 explodingPoint, SpritePtr sprite);

protected:
    void ReleaseMembers() override;

private:
    // How far the fragment may drift sideways, either way: broken, and hit by the bomb.
    static constexpr float kDrift = 4;
    static constexpr float kBombDrift = 1;

    // A flight both breaks begin alike: the sequence with the scale pop and the spin, and the
    // fragment's start, sideways drift and rise that its moves are built from.
    struct Flight {
        engine::Sequence sequence;
        engine::Vec3 start;
        float dx = 0, up = 0;
    };

    // Shows the sprite, resets the rotation and draws the spin angle, the drift (within
    // `drift`) and the rise from the scene's random source, in that order.
    Flight BeginFlight(SpritePtr sprite, float drift);
    // Starts the wait for the flight's end.
    void Play(const Flight& flight);
    engine::Routine WaitAndReturn();

    engine::Sequence m_Sequence;  // the running animation
};

}  // namespace Quarn
