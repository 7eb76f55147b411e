// PieceMotion is the drag motion a tray piece and the bomb piece share: the tray slot it left,
// the target it seeks, and the phase flags (held and moving, released, returning, gliding onto
// the board). Each piece holds one by value, changes it as the game manager reports touch-down,
// moves and release, and lets it step the piece's node once a frame after all updates.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Quarn {

struct PieceMotion {
    // --- world units, seconds ---
    static constexpr float kLift = 3.5f;             // target above the touch point
    static constexpr float kMovingThreshold = 0.2f;  // from the touch-down target
    static constexpr float kRisingSpeed = 60;        // held, finger not yet moving
    static constexpr float kFollowingSpeed = 150;    // held, finger moving
    static constexpr float kPlacingSpeed = 4;        // gliding onto the board
    static constexpr float kReturningSpeed = 60;     // flying back to the tray
    static constexpr float kReleasedSpeed = 3;       // released, awaiting the decision
    static constexpr float kReturnSnapSqrDistance = 0.4f;
    static constexpr float kPlacedSqrDistance = 0.05f;

    engine::Vec3 m_OriginalPosition;  // the tray slot, in world space
    bool m_HandMoving = false;        // the finger has gone kMovingThreshold from touch-down
    bool m_ShouldMove = false;        // the per-frame step runs
    bool m_HandReleased = false;
    bool m_ShouldMoveBack = false;      // returning to the tray slot
    bool m_ShouldBePlaced = false;      // gliding onto the board
    engine::Vec3 m_LastTargetPosition;  // the target at touch-down
    engine::Vec3 m_TargetPosition;

    // Touch-down: aims above the finger and clears moving, released, returning and placing;
    // the step is left as it is.
    void Select(engine::Vec3 worldPos);
    // The finger held at `worldPos`: aims above it. True the one time the finger has gone far
    // enough from touch-down to count as moving, which it then marks.
    bool Follow(engine::Vec3 worldPos);
    void MoveBack();
    void Place(engine::Vec3 targetPos);
    // Stops the step and the return.
    void Stop();

    float Speed() const;
    // Moves `node` toward the target when the step runs. True when this frame ends the glide
    // onto the board; the step keeps running until Stop.
    bool Step(engine::Node& node, float deltaTime);
};

}  // namespace Quarn
