// The shipped shape catalogue: what an editor would author as the BlockConfigures asset.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"

namespace Quarn {

namespace {

using A = BlockAngle;
const std::vector<BlockAngle> kLevel = {A::ANGLE_0};
const std::vector<BlockAngle> kTwoWays = {A::ANGLE_0, A::ANGLE_90};
const std::vector<BlockAngle> kFourWays = {A::ANGLE_0, A::ANGLE_90, A::ANGLE_180, A::ANGLE_270};

struct AuthoredShape {
    const char* name;
    std::vector<std::string> rows;  // top row first; 'X' is a cell
    const std::vector<BlockAngle>& angles;
    bool differentAngleEachTurn;
};

// Ids are catalogue positions. 4, 5, 7 and 8 are the big shapes a tray holds at most one of;
// every shape but 1, 17 and the diagonals (19 and up) may be dealt as the best fit. Cells are
// listed in reading order (top row first, left to right); cell 0 is the first 'X'.
//
// | id | name       | cells                 | count | angles           | different angle each turn |
// |----|------------|-----------------------|-------|------------------|---------------------------|
// |  1 | Block_1    | X                     | 1     | 0                | no                        |
// |  2 | Block_2_1  | XX                    | 2     | 0, 90            | yes                       |
// |  3 | Block_3_1  | XXX                   | 3     | 0, 90            | yes                       |
// |  4 | Block_9    | XXX / XXX / XXX       | 9     | 0                | no                        |
// |  5 | Block_5_2  | XXXXX                 | 5     | 0, 90            | yes                       |
// |  6 | Block_4    | XX / XX               | 4     | 0                | no                        |
// |  7 | Block_11_1 | X.. / X.. / XXX       | 5     | 0, 90, 180, 270  | yes                       |
// |  8 | Block_10   | XXX / XXX             | 6     | 0, 90            | yes                       |
// |  9 | Block_5_1  | XXXX                  | 4     | 0, 90            | yes                       |
// | 10 | Block_3_2  | X. / XX               | 3     | 0, 90, 180, 270  | yes                       |
// | 11 | Block_6_1  | XXX / .X.             | 4     | 0, 90, 180, 270  | yes                       |
// | 12 | Block_7_1  | X. / X. / XX          | 4     | 0, 90, 180, 270  | yes                       |
// | 13 | Block_7_2  | .X / .X / XX          | 4     | 0, 90, 180, 270  | yes                       |
// | 14 | Block_8_1  | .XX / XX.             | 4     | 0, 90            | yes                       |
// | 15 | Block_8_2  | XX. / .XX             | 4     | 0, 90            | yes                       |
// | 16 | Block_13_1 | X. / X. / X. / XX     | 5     | 0, 90, 180, 270  | yes                       |
// | 17 | Block_12   | .X. / XXX / .X.       | 5     | 0                | no                        |
// | 18 | Block_13_2 | .X / .X / .X / XX     | 5     | 0, 90, 180, 270  | yes                       |
// | 19 | Block_6_2  | XXX / .X. / .X.       | 5     | 0, 90, 180, 270  | yes                       |
// | 20 | Block_14_1 | .X / X.               | 2     | 0, 90            | yes                       |
// | 21 | Block_14_2 | ..X / .X. / X..       | 3     | 0, 90            | yes                       |
// | 22 | Block_14_3 | X.. / XX. / .XX       | 5     | 0, 90, 180, 270  | yes                       |
const std::vector<AuthoredShape>& AuthoredShapes() {
    static const std::vector<AuthoredShape> shapes = {
        {"Block_1", {"X"}, kLevel, false},
        {"Block_2_1", {"XX"}, kTwoWays, true},
        {"Block_3_1", {"XXX"}, kTwoWays, true},
        {"Block_9", {"XXX", "XXX", "XXX"}, kLevel, false},
        {"Block_5_2", {"XXXXX"}, kTwoWays, true},
        {"Block_4", {"XX", "XX"}, kLevel, false},
        {"Block_11_1", {"X..", "X..", "XXX"}, kFourWays, true},
        {"Block_10", {"XXX", "XXX"}, kTwoWays, true},
        {"Block_5_1", {"XXXX"}, kTwoWays, true},
        {"Block_3_2", {"X.", "XX"}, kFourWays, true},
        {"Block_6_1", {"XXX", ".X."}, kFourWays, true},
        {"Block_7_1", {"X.", "X.", "XX"}, kFourWays, true},
        {"Block_7_2", {".X", ".X", "XX"}, kFourWays, true},
        {"Block_8_1", {".XX", "XX."}, kTwoWays, true},
        {"Block_8_2", {"XX.", ".XX"}, kTwoWays, true},
        {"Block_13_1", {"X.", "X.", "X.", "XX"}, kFourWays, true},
        {"Block_12", {".X.", "XXX", ".X."}, kLevel, false},
        {"Block_13_2", {".X", ".X", ".X", "XX"}, kFourWays, true},
        {"Block_6_2", {"XXX", ".X.", ".X."}, kFourWays, true},
        {"Block_14_1", {".X", "X."}, kTwoWays, true},
        {"Block_14_2", {"..X", ".X.", "X.."}, kTwoWays, true},
        {"Block_14_3", {"X..", "XX.", ".XX"}, kFourWays, true},
    };
    return shapes;
}

// Cells in reading order, x to the right and y upwards from the bottom row.
std::vector<GridCoordinate> CellsOf(const std::vector<std::string>& rows) {
    std::vector<GridCoordinate> cells;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == 'X') cells.push_back({int32_t(c), int32_t(rows.size() - 1 - r)});
    return cells;
}

// The piece template: a Block over one cell node per authored cell, then centred on the origin.
engine::Prefab TemplateOf(const char* name, std::vector<GridCoordinate> cells) {
    return {name, [cells](engine::SceneObject& obj) {
                Block* block = obj.AddComponent<Block>();
                for (GridCoordinate c : cells) {
                    engine::SceneObject* cell = obj.scene().CreateObject("Element", &obj.node());
                    cell->node().SetLocalPosition({float(c.x), float(c.y), 0});
                    cell->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(Block::kRestingOrder);
                }
                block->CalculateChildrenPositions();
            }};
}

}  // namespace

BlockConfigures ShippedShapeCatalogue() {
    BlockConfigures catalogue;
    for (const AuthoredShape& authored : AuthoredShapes()) {
        BlockData shape;
        shape.differentAngleEachTurn = authored.differentAngleEachTurn;
        shape.availableAngles = authored.angles;
        shape.templateCells = CellsOf(authored.rows);
        shape.prefab = TemplateOf(authored.name, shape.templateCells);
        catalogue.blocks.push_back(std::move(shape));
    }
    return catalogue;
}

}  // namespace Quarn
