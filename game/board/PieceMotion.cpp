/*
 * Turns touch events into a target and flags, then moves a node toward that target at a speed the
 * flags pick. Step alone moves the node, and only while m_ShouldMove is set; the owner raises that
 * flag and m_HandReleased, as no method here does.
 */
#include "game/board/PieceMotion.h"

#include "engine/scene/Node.h"

namespace Quarn {

using engine::Vec3;

void PieceMotion::Select(Vec3 worldPos) {
    m_TargetPosition = worldPos + Vec3{0, kLift, 0};
    m_LastTargetPosition = m_TargetPosition;
    m_HandMoving = m_HandReleased = m_ShouldMoveBack = m_ShouldBePlaced = false;
}

bool PieceMotion::Follow(Vec3 worldPos) {
    m_TargetPosition = worldPos + Vec3{0, kLift, 0};
    // Distance is measured from touch-down, not from the previous call, so a slow drag still adds
    // up to the threshold.
    if (m_HandMoving || Vec3::Distance(m_TargetPosition, m_LastTargetPosition) < kMovingThreshold) return false;
    m_HandMoving = true;
    return true;
}

void PieceMotion::MoveBack() {
    m_ShouldMoveBack = true;
    m_TargetPosition = m_OriginalPosition;
}

void PieceMotion::Place(Vec3 targetPos) {
    m_TargetPosition = targetPos;
    m_ShouldBePlaced = true;
}

void PieceMotion::Stop() {
    m_ShouldMove = false;
    m_ShouldMoveBack = false;
}

float PieceMotion::Speed() const {
    if (!m_HandReleased) return m_HandMoving ? kFollowingSpeed : kRisingSpeed;
    // Placing wins over returning when both flags are set.
    if (m_ShouldBePlaced) return kPlacingSpeed;
    return m_ShouldMoveBack ? kReturningSpeed : kReleasedSpeed;
}

bool PieceMotion::Step(engine::Node& node, float deltaTime) {
    if (!m_ShouldMove) return false;
    Vec3 target = m_TargetPosition;
    Vec3 from = node.position();
    node.SetPosition(Vec3::MoveTowards(from, target, Speed() * deltaTime));
    // Arrival is judged on where the node was before this frame's move.
    float s = Vec3::SqrDistance(target, from);
    // Both limits are squared: 0.4 is about 0.63 units and 0.05 about 0.22.
    if (s <= kReturnSnapSqrDistance && m_ShouldMoveBack) {
        node.SetPosition(target);
        Stop();
    }
    if (s > kPlacedSqrDistance || !m_ShouldBePlaced) return false;
    m_ShouldBePlaced = false;
    return true;
}

}  // namespace Quarn
