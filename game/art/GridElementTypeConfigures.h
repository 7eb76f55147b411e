// GridElementTypeConfigures is the colour catalogue: one GridElementTypeData per colour, Gray
// first. Lookups return pointers into the catalogue, which outlives every cell and piece.
#pragma once

#include <vector>

#include "game/art/GridElementTypeData.h"

namespace engine {
class Random;
}

namespace Quarn {

class GridElementTypeConfigures {
public:
    std::vector<GridElementTypeData> m_Configures;

    // The first entry of that colour; the entry at position 1 when none matches.
    const GridElementTypeData* GetDataByType(GridElementType type) const;
    // Blue to Purple at random: never Gray, never Orange.
    const GridElementTypeData* GetRandomData(engine::Random& random) const;
    // Entries minus one (the piece colours).
    int GetBlockTypeCount() const { return int(m_Configures.size()) - 1; }
};

}  // namespace Quarn
