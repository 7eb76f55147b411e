/*
 * Turns catalogue shapes into fresh spawn records, singly or as a whole list that also takes the
 * fit and once-per-tray ids.
 */
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {

BlockSpawnData BlockSpawnDataOf(const BlockData& shape) {
    BlockSpawnData record;
    record.id = shape.id;
    record.availableAngles = shape.availableAngles;
    record.childrenCoordinatesByAngleList = shape.childrenCoordinateByAngleList;
    record.differentAngleEachTurn = shape.differentAngleEachTurn;
    // Points into the catalogue entry, so `shape` must not be a temporary.
    record.prefab = &shape.prefab;
    return record;
}

std::vector<BlockSpawnData> BlockSpawnDataListOf(std::span<const BlockData> shapes, std::span<const int32_t> fitIds,
                                                 std::span<const int32_t> uniqueIds,
                                                 std::vector<int32_t>& tooBigForFit) {
    std::vector<BlockSpawnData> records;
    records.reserve(shapes.size());
    for (const BlockData& shape : shapes) {
        records.push_back(BlockSpawnDataOf(shape));
        // A refused shape keeps its record and can still be dealt; ids are appended, and earlier
        // contents of the list stay.
        if (!records.back().ApplyIdLists(fitIds, uniqueIds)) tooBigForFit.push_back(shape.id);
    }
    return records;
}

}  // namespace Quarn
