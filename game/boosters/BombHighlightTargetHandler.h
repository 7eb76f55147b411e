// BombHighlightTargetHandler frames the square an armed bomb would blast: four corner marks at
// the corners of the 5 x 5 square around the cell under the bomb, each shown only where it lies
// on the board (the others wait far off screen), and the filled cells inside lit up. It also
// holds the geometry of a blast that the game manager's bomb handling shares: the square's
// frame around a cell and the filled cells it covers.
//
// One per scene, made by Create; the game manager borrows it. Its object owns the corner marks.
// The board is borrowed (authored, else the game manager's).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/GridCoordinate.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Quarn {

class Board;
class GridElement;

class BombHighlightTargetHandler : public BaseBehaviour {
public:
    static constexpr engine::Vec3 ORIGINAL_POSITION{-1000, -1000, 0};
    static constexpr int kBlastReach = 2;  // cells each side of the target
    static constexpr int kBlastCapacity = 25;
    static constexpr int kCornerOrder = 34;  // over the board, under the held bomb

    // --- authored ---
    engine::Node* _topLeftCorner = nullptr;
    engine::Node* _topRightCorner = nullptr;
    engine::Node* _bottomLeftCorner = nullptr;
    engine::Node* _bottomRightCorner = nullptr;
    Board* m_Board = nullptr;

    // After the board is built: hides the marks and measures the board.
    void Init();
    // Frames `affectedRect` (world units) and lights the listed cells; an empty list hides the frame.
    void Highlight(const std::vector<GridElement*>& affectedElements, engine::Rect affectedRect);
    void Hide();

    bool initialized() const { return m_Initialized; }
    engine::Rect boardRect() const { return m_BoardRect; }

    // The blast's frame around the centre of the target cell.
    static engine::Rect AffectedRect(engine::Vec3 cellWorldCentre);
    // The filled cells of the square around `target`, outer loop over x, inner over y; cells
    // off the board are left out. `out` is emptied first.
    static void CollectAffectedElements(const Board& board, GridCoordinate target, std::vector<GridElement*>& out);

    // The handler with its four corner marks, parked, not yet Init.
    static BombHighlightTargetHandler* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void PlaceCorner(engine::Node* corner, engine::Vec2 at);
    Board* board() const;

    engine::Rect m_BoardRect;
    bool m_Initialized = false;
};

}  // namespace Quarn
