// The best-fit search of BlockSpawner, as the rules core runs it on the board's model: the
// fit-list shape, angle and anchor cell that would complete the most rows and columns.
#include "game/board/Board.h"
#include "game/rules/BestFit.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

bool BlockSpawner::FindBlockForBestMatching(int& bestFitBlockId, BlockAngle& bestFitBlockAngle, int& outCoordX,
                                            int& outCoordY, int& breakingLines) {
    const Board* b = board();
    const BestFitResult result =
        b && !m_BlockSpawnDataList.empty() ? BestFit::Find(b->model(), m_BlockSpawnDataList) : BestFitResult{};
    bestFitBlockId = result.id;
    bestFitBlockAngle = result.angle;
    outCoordX = result.x;
    outCoordY = result.y;
    breakingLines = result.lines;
    return result.found;
}

}  // namespace Quarn
