// BlockSpawnData is the spawner's record of one shape: what the dealing needs to know about it
// (its angles and offsets, whether the best fit may offer it, whether a tray holds at most one)
// and what the dealing has done with it so far in the current rule's span (how often it was
// dealt, at which angle last).
//
// The spawner owns one record per shape of its catalogue, in catalogue order. The angle and
// offset lists and the template are the catalogue's, borrowed: the catalogue outlives the
// spawner. The records are made from the catalogue by the supply (BlockSpawnDataOf.h): the
// rules see only the lists, never a catalogue entry.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/rules/BlockAngle.h"
#include "game/rules/ChildrenCoordinateByAngle.h"
#include "game/rules/GridCoordinate.h"

namespace engine {
class Random;
struct Prefab;
}  // namespace engine

namespace Quarn {

struct BlockSpawnData {
    int32_t id = 0;
    BlockAngle lastSpawnAngle = BlockAngle::ANGLE_0;
    std::span<const BlockAngle> availableAngles;
    std::span<const ChildrenCoordinateByAngle> childrenCoordinatesByAngleList;
    bool differentAngleEachTurn = false;
    int32_t limitSpawnedCountOnARow = -1;  // -1: no limit
    int32_t spawnedCountOnARow = 0;
    bool canUseForFit = false;
    bool uniqueInOneSpawn = false;
    const engine::Prefab* prefab = nullptr;

    // Sets canUseForFit and uniqueInOneSpawn from the two id lists. False when the fit list names
    // the shape but it has more cells than a best-fit candidate may cover: it is not offered.
    bool ApplyIdLists(std::span<const int32_t> fitIds, std::span<const int32_t> uniqueIds);
    int cellCount() const;

    // The offsets at `angle`; those of the first entry when the angle is missing.
    std::span<const GridCoordinate> GetChildrenCoordinatesByAngle(BlockAngle angle) const;
    // The same cells as masks, for the rules' fit and line tests.
    const ShapeMask& GetShapeByAngle(BlockAngle angle) const;
    // An angle to deal at. With differentAngleEachTurn, up to 11 draws avoid lastSpawnAngle;
    // the 11th is kept whatever it is.
    BlockAngle GetRandomAngle(engine::Random& random) const;
    // Whether another deal stays within the current rule's limit.
    bool UnderLimit() const { return limitSpawnedCountOnARow == -1 || spawnedCountOnARow < limitSpawnedCountOnARow; }
};

}  // namespace Quarn
