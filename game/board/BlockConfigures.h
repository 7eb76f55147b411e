// BlockConfigures is the shape catalogue: one BlockData per shape, in id order. The shipped
// catalogue (Default) is authored in ShapeCatalogue.cpp and generated once per process; it is
// read-only afterwards and outlives every piece spawned from its templates.
#pragma once

#include <string_view>
#include <vector>

#include "game/board/BlockData.h"

namespace Quarn {

class BlockConfigures {
public:
    std::vector<BlockData> blocks;

    // The shipped catalogue, built and generated on first use.
    static const BlockConfigures& Default();

    // Authoring step: numbers the shapes from 1 and fills their offsets at every angle from
    // each template's layout (cell 0 stays at (0, 0)).
    void GenerateBlockData();

    // Every offset turned clockwise by `angle` (taken as the turn from ANGLE_0).
    static std::vector<GridCoordinate> GetBlockCoordinatesWithAngles(const std::vector<GridCoordinate>& coordinates,
                                                                     BlockAngle angle);

    // The first shape with that id; the first shape when none has it; null when empty.
    const BlockData* GetBlockById(int id) const;
    // The first shape whose template has that name; null when none does.
    const BlockData* GetBlockByName(std::string_view name) const;
};

// The authored shipped shapes, before generation (ShapeCatalogue.cpp).
BlockConfigures ShippedShapeCatalogue();

}  // namespace Quarn
