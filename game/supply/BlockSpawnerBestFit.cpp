// The best-fit search of BlockSpawner: the fit-list shape, angle and anchor cell that would
// complete the most rows and columns on the current board. It reuses the spawner's scratch
// list and cell array, so a search allocates nothing.
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

bool BlockSpawner::FindBlockForBestMatching(int& bestFitBlockId, BlockAngle& bestFitBlockAngle, int& outCoordX,
                                            int& outCoordY, int& breakingLines) {
    bestFitBlockId = -1;
    bestFitBlockAngle = BlockAngle::ANGLE_0;
    outCoordX = -1;
    outCoordY = -1;
    breakingLines = 0;
    Board* b = board();
    if (!b || m_BlockSpawnDataList.empty()) return false;

    int bestLines = 0;
    int bestCellCount = 0;
    bool found = false;
    auto& cells = m_FindBestFit_CheckingGridElementArray;
    for (int x = 0; x < Board::GRID_NUMBER; ++x) {
        for (int y = 0; y < Board::GRID_NUMBER; ++y) {
            const GridElement* anchor = b->GetElement(x, y);
            if (!anchor || anchor->IsFilled()) continue;
            for (const BlockSpawnData& record : m_BlockSpawnDataList) {
                if (!record.canUseForFit) continue;
                for (BlockAngle angle : record.availableAngles) {
                    std::span<const GridCoordinate> offsets = record.GetChildrenCoordinatesByAngle(angle);
                    if (offsets.size() > cells.size()) continue;
                    m_FindBestFit_CheckingBlockCoordinates.assign(offsets.begin(), offsets.end());
                    m_FindBestFit_CheckingGridElementCount = 0;
                    bool fits = true;
                    for (size_t i = 0; i < m_FindBestFit_CheckingBlockCoordinates.size(); ++i) {
                        const GridCoordinate offset = m_FindBestFit_CheckingBlockCoordinates[i];
                        GridElement* target = b->GetElement(x + offset.x, y + offset.y);  // none outside 0..9
                        if (!target || target->IsFilled()) {
                            fits = false;
                            break;
                        }
                        cells[i] = target;
                        ++m_FindBestFit_CheckingGridElementCount;
                    }
                    if (!fits) continue;

                    const int count = m_FindBestFit_CheckingGridElementCount;
                    int lines = 0;
                    b->CheckElementsCanBreak(cells, count, lines);
                    // More lines wins; on equal lines (at least one) fewer cells; else the first met.
                    if (lines > bestLines || (lines >= 1 && lines == bestLines && count < bestCellCount)) {
                        bestLines = lines;
                        bestFitBlockId = record.id;
                        bestFitBlockAngle = angle;
                        outCoordX = x;
                        outCoordY = y;
                        breakingLines = lines;
                        bestCellCount = count;
                        found = true;
                    }
                }
            }
        }
    }
    cells.fill(nullptr);
    m_FindBestFit_CheckingGridElementCount = 0;
    return found;
}

}  // namespace Quarn
