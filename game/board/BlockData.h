// BlockData is one shape of the catalogue: its id, the angles it may be dealt at, its cell
// offsets at every angle and the template that builds its piece. The catalogue
// (BlockConfigures) owns these records; the spawner borrows them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/rules/BlockAngle.h"
#include "game/rules/ChildrenCoordinateByAngle.h"
#include "game/rules/GridCoordinate.h"

namespace Quarn {

struct BlockData {
    // 1-based position in the catalogue, set by BlockConfigures::GenerateBlockData.
    int id = 0;
    // Spawn rule: avoid dealing the shape twice in a row at the same angle.
    bool differentAngleEachTurn = false;
    std::vector<BlockAngle> availableAngles;
    // Offsets at 0, 90, 180 and 270, generated from the template's layout.
    std::vector<ChildrenCoordinateByAngle> childrenCoordinateByAngleList;
    // Builds the piece: a Block and one "Element" child with a sprite renderer per cell. The
    // pool keys its shelves by the template's address, so the catalogue must not move after
    // pieces are spawned from it.
    engine::Prefab prefab;
    // The template's cells as authored (whole units, cell order): what `prefab` lays out and
    // what generation reads, so the catalogue can be generated without a scene.
    std::vector<GridCoordinate> templateCells;

    const std::string& name() const { return prefab.name; }
    int cellCount() const { return int(templateCells.size()); }
    // The offsets at `angle`; those of the first entry when the angle is missing.
    const std::vector<GridCoordinate>& GetChildrenCoordinatesByAngle(BlockAngle angle) const;
};

}  // namespace Quarn
