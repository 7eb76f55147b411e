/*
 * Fills spawn records from catalogue shapes and answers what a deal asks of one: the cell offsets
 * for an angle, and an angle to deal.
 */
#include "game/supply/BlockSpawnData.h"

#include "engine/core/Random.h"
#include "game/board/BlockData.h"

namespace Quarn {

namespace {
// Counts the first draw, so ten redraws at most.
constexpr int kAngleDraws = 11;
}

BlockSpawnData BlockSpawnData::Of(const BlockData& shape) {
    BlockSpawnData record;
    record.id = shape.id;
    record.availableAngles = shape.availableAngles;
    record.childrenCoordinatesByAngleList = shape.childrenCoordinateByAngleList;
    record.differentAngleEachTurn = shape.differentAngleEachTurn;
    // Borrowed: the shape must outlive the record.
    record.prefab = &shape.prefab;
    return record;
}

std::span<const GridCoordinate> BlockSpawnData::GetChildrenCoordinatesByAngle(BlockAngle angle) const {
    for (const ChildrenCoordinateByAngle& entry : childrenCoordinatesByAngleList)
        if (entry.angle == angle) return entry.childrenCoordinate;
    // An unlisted angle gets the first entry's offsets; no entries give an empty span.
    if (childrenCoordinatesByAngleList.empty()) return {};
    return childrenCoordinatesByAngleList.front().childrenCoordinate;
}

BlockAngle BlockSpawnData::GetRandomAngle(engine::Random& random) const {
    if (availableAngles.empty()) return BlockAngle::ANGLE_0;
    const int count = int(availableAngles.size());
    BlockAngle angle = availableAngles[size_t(random.Range(0, count))];
    if (!differentAngleEachTurn) return angle;
    // The cap ends the loop when a lone angle equals the last one, and the repeat is then dealt.
    for (int draw = 1; draw < kAngleDraws && angle == lastSpawnAngle; ++draw)
        angle = availableAngles[size_t(random.Range(0, count))];
    return angle;
}

}  // namespace Quarn
