/*
 * Answers the spawner's questions about one shape: which lists name it, how many cells it has, how
 * it lies at an angle and which angle to deal next. Lookups scan the per-angle list and fall back
 * to its first entry. Nothing here writes lastSpawnAngle or spawnedCountOnARow; whoever deals must
 * keep them current for GetRandomAngle and UnderLimit to work.
 */
#include "game/rules/BlockSpawnData.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/rules/BestFit.h"

namespace Quarn {

namespace {
constexpr int kAngleDraws = 11;
}

bool BlockSpawnData::ApplyIdLists(std::span<const int32_t> fitIds, std::span<const int32_t> uniqueIds) {
    canUseForFit = std::find(fitIds.begin(), fitIds.end(), id) != fitIds.end();
    uniqueInOneSpawn = std::find(uniqueIds.begin(), uniqueIds.end(), id) != uniqueIds.end();
    if (!canUseForFit || cellCount() <= BestFit::kMaxCells) return true;
    canUseForFit = false;
    return false;
}

int BlockSpawnData::cellCount() const {
    return childrenCoordinatesByAngleList.empty()
               ? 0
               : int(childrenCoordinatesByAngleList.front().childrenCoordinate.size());
}

std::span<const GridCoordinate> BlockSpawnData::GetChildrenCoordinatesByAngle(BlockAngle angle) const {
    for (const ChildrenCoordinateByAngle& entry : childrenCoordinatesByAngleList)
        if (entry.angle == angle) return entry.childrenCoordinate;
    if (childrenCoordinatesByAngleList.empty()) return {};
    return childrenCoordinatesByAngleList.front().childrenCoordinate;
}

const ShapeMask& BlockSpawnData::GetShapeByAngle(BlockAngle angle) const {
    // A static empty mask, because the function returns a reference that must outlive the call.
    static const ShapeMask kNone;
    for (const ChildrenCoordinateByAngle& entry : childrenCoordinatesByAngleList)
        if (entry.angle == angle) return entry.mask;
    return childrenCoordinatesByAngleList.empty() ? kNone : childrenCoordinatesByAngleList.front().mask;
}

BlockAngle BlockSpawnData::GetRandomAngle(engine::Random& random) const {
    if (availableAngles.empty()) return BlockAngle::ANGLE_0;
    const int count = int(availableAngles.size());
    BlockAngle angle = availableAngles[size_t(random.Range(0, count))];
    if (!differentAngleEachTurn) return angle;
    // The first draw is already made, so this adds at most ten; a shape whose one angle was dealt
    // last uses them all and still ends.
    for (int draw = 1; draw < kAngleDraws && angle == lastSpawnAngle; ++draw)
        angle = availableAngles[size_t(random.Range(0, count))];
    return angle;
}

}  // namespace Quarn
