/*
 * Turns each shape's authored cells into ready offset tables for four angles and answers lookups
 * by id, name or angle. Default builds the shared catalogue on first use; any other catalogue
 * needs GenerateBlockData before its ids and tables can be relied on.
 */
#include "game/board/BlockConfigures.h"

#include "game/board/Block.h"

namespace Quarn {

namespace {
// ANGLE_0 comes first because the angle lookup falls back to the front entry.
constexpr BlockAngle kGeneratedAngles[] = {BlockAngle::ANGLE_0, BlockAngle::ANGLE_90, BlockAngle::ANGLE_180,
                                           BlockAngle::ANGLE_270};
}

const std::vector<GridCoordinate>& BlockData::GetChildrenCoordinatesByAngle(BlockAngle angle) const {
    static const std::vector<GridCoordinate> kNone;
    for (const auto& entry : childrenCoordinateByAngleList)
        if (entry.angle == angle) return entry.childrenCoordinate;
    return childrenCoordinateByAngleList.empty() ? kNone : childrenCoordinateByAngleList.front().childrenCoordinate;
}

// The static is built once and lives until the program ends, so pointers into it stay valid.
const BlockConfigures& BlockConfigures::Default() {
    static const BlockConfigures shipped = [] {
        BlockConfigures catalogue = ShippedShapeCatalogue();
        catalogue.GenerateBlockData();
        return catalogue;
    }();
    return shipped;
}

void BlockConfigures::GenerateBlockData() {
    for (size_t i = 0; i < blocks.size(); ++i) {
        BlockData& shape = blocks[i];
        // Ids are positions plus one, so inserting or reordering shapes changes them, and
        // Block::ToJSON writes a piece's id into its record.
        shape.id = int(i) + 1;
        // What the template's piece yields when configured at ANGLE_0 without stars: its cells'
        // offsets from cell 0. Read from the authored layout, so no scene is needed.
        std::vector<engine::Vec3> layout;
        for (GridCoordinate c : shape.templateCells) layout.push_back({float(c.x), float(c.y), 0});
        // Cells (1, 2) and (2, 2) become (0, 0) and (1, 0).
        std::vector<GridCoordinate> atZero =
            layout.empty() ? std::vector<GridCoordinate>{} : Block::RelativeCoordinatesOf(layout);
        shape.childrenCoordinateByAngleList.clear();
        for (BlockAngle angle : kGeneratedAngles)
            shape.childrenCoordinateByAngleList.push_back({angle, GetBlockCoordinatesWithAngles(atZero, angle)});
    }
}

// Turns about (0, 0), which is cell 0, so that cell keeps its offset at every angle.
std::vector<GridCoordinate> BlockConfigures::GetBlockCoordinatesWithAngles(
    const std::vector<GridCoordinate>& coordinates, BlockAngle angle) {
    int d = TurnDegrees(BlockAngle::ANGLE_0, angle);
    std::vector<GridCoordinate> out = coordinates;
    for (GridCoordinate& c : out) TurnClockwise(c.x, c.y, d);
    return out;
}

// An unknown id yields the first shape, and null means an empty catalogue; GetBlockByName returns
// null for any miss.
const BlockData* BlockConfigures::GetBlockById(int id) const {
    if (blocks.empty()) return nullptr;
    for (const BlockData& shape : blocks)
        if (shape.id == id) return &shape;
    return &blocks.front();
}

const BlockData* BlockConfigures::GetBlockByName(std::string_view name) const {
    for (const BlockData& shape : blocks)
        if (shape.name() == name) return &shape;
    return nullptr;
}

}  // namespace Quarn
