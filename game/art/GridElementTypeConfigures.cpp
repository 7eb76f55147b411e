/*
 * Finds a colour's record by a linear scan of the catalogue; a random pick goes through the same
 * search and shares its fallbacks.
 */
#include "game/art/GridElementTypeConfigures.h"

#include "engine/core/Random.h"

namespace Quarn {

const GridElementTypeData* GridElementTypeConfigures::GetDataByType(GridElementType type) const {
    for (const auto& d : m_Configures)
        if (d.type == type) return &d;
    if (m_Configures.size() > 1) return &m_Configures[1];
    // Null comes back only from an empty catalogue.
    return m_Configures.empty() ? nullptr : &m_Configures[0];
}

const GridElementTypeData* GridElementTypeConfigures::GetRandomData(engine::Random& random) const {
    return GetDataByType(GridElementType(random.Range(1, 8)));
}

}  // namespace Quarn
