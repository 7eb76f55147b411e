/*
 * Works out which cells a bomb covers and marks them on the board. Init measures the board
 * rectangle that PlaceCorner later tests against, so it must run before Highlight.
 * CollectAffectedElements and AffectedRect are static and supply the two arguments Highlight
 * takes, the first by cell index and the second in world units.
 */
#include "game/boosters/BombHighlightTargetHandler.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/art/BoosterArt.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"

namespace Quarn {

namespace {
// With cell (0, 0) centred on x = 0 the rectangle runs from -0.5 to 9.6. PlaceCorner excludes the
// far edge, so the width beyond 10 keeps a corner at exactly 9.5 inside.
constexpr float kBoardRectSize = 10.1f;
constexpr float kBlastHalf = 2.5f;
}  // namespace

void BombHighlightTargetHandler::Init() {
    Hide();
    // Needs m_Board set beforehand. Without it the rectangle keeps its default, yet the handler
    // still counts as initialized.
    if (Board* b = board()) {
        const engine::Vec3 cell00 = b->GetWorldPositionByGridIndex(0, 0);
        m_BoardRect = {cell00.x - 0.5f, cell00.y - 0.5f, kBoardRectSize, kBoardRectSize};
    }
    m_Initialized = true;
}

void BombHighlightTargetHandler::Hide() {
    for (engine::Node* corner : {_topLeftCorner, _topRightCorner, _bottomLeftCorner, _bottomRightCorner})
        if (corner) corner->SetPosition(ORIGINAL_POSITION);
}

void BombHighlightTargetHandler::Highlight(const std::vector<GridElement*>& affectedElements,
                                           engine::Rect affectedRect) {
    // Hides only the corner marks; cells lit by an earlier call are not touched here.
    if (affectedElements.empty()) {
        Hide();
        return;
    }
    PlaceCorner(_topLeftCorner, {affectedRect.x, affectedRect.yMax()});
    PlaceCorner(_topRightCorner, {affectedRect.xMax(), affectedRect.yMax()});
    PlaceCorner(_bottomLeftCorner, {affectedRect.x, affectedRect.y});
    PlaceCorner(_bottomRightCorner, {affectedRect.xMax(), affectedRect.y});
    // Each cell is lit with its own typeData, and the entries must not be null.
    // CollectAffectedElements guarantees that for the lists it fills.
    for (GridElement* element : affectedElements) element->Highlight(element->typeData);
}

// A corner off the board is parked, so a square over the edge shows only the corners on it.
void BombHighlightTargetHandler::PlaceCorner(engine::Node* corner, engine::Vec2 at) {
    if (!corner) return;
    const engine::Rect& r = m_BoardRect;
    // The near edges are inclusive and the far ones exclusive. On the board above, a blast centred
    // on x = 7 has its right corners at 9.5, which show; centred on x = 8 they fall at 10.5 and
    // are parked.
    const bool inside = r.x <= at.x && at.x < r.x + r.width && r.y <= at.y && at.y < r.y + r.height;
    corner->SetPosition(inside ? engine::Vec3{at.x, at.y, 0} : ORIGINAL_POSITION);
}

engine::Rect BombHighlightTargetHandler::AffectedRect(engine::Vec3 cellWorldCentre) {
    // A centre at (3, 4) gives a frame from (0.5, 1.5) to (5.5, 6.5): two whole cells each side
    // plus half of the target cell.
    return {cellWorldCentre.x - kBlastHalf, cellWorldCentre.y - kBlastHalf, 2 * kBlastHalf, 2 * kBlastHalf};
}

void BombHighlightTargetHandler::CollectAffectedElements(const Board& board, GridCoordinate target,
                                                         std::vector<GridElement*>& out) {
    out.clear();
    for (int x = target.x - kBlastReach; x <= target.x + kBlastReach; ++x) {
        for (int y = target.y - kBlastReach; y <= target.y + kBlastReach; ++y) {
            // The loops run past the board near an edge and rely on the null test to skip those
            // places. For target (0, 0) they visit x and y from -2 to 2.
            GridElement* element = board.GetElement(x, y);
            if (element && element->IsFilled()) out.push_back(element);
        }
    }
}

Board* BombHighlightTargetHandler::board() const { return m_Board; }

void BombHighlightTargetHandler::ReleaseMembers() {
    _topLeftCorner = _topRightCorner = _bottomLeftCorner = _bottomRightCorner = nullptr;
    m_Board = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// The board is not set here; the caller has to assign m_Board and then call Init before framing a
// blast.
BombHighlightTargetHandler* BombHighlightTargetHandler::Create(engine::Scene& scene) {
    engine::SceneObject* object = scene.CreateObject("BombHighlightTargetHandler");
    auto* handler = object->AddComponent<BombHighlightTargetHandler>();
    const BoosterArt& art = ArtBook::Shared().Boosters();
    // One bracket drawn for the top left, turned for the others.
    auto corner = [&](const char* name, float degrees) {
        engine::SceneObject* mark = scene.CreateObject(name, &object->node());
        mark->AddComponent<engine::SpriteRenderer>(art.targetCorner)->SetSortingOrder(kCornerOrder);
        mark->node().SetLocalRotation(degrees);
        mark->node().SetPosition(ORIGINAL_POSITION);
        return &mark->node();
    };
    handler->_topLeftCorner = corner("Top Left Corner", 0);
    handler->_topRightCorner = corner("Top Right Corner", -90);
    handler->_bottomRightCorner = corner("Bottom Right Corner", 180);
    handler->_bottomLeftCorner = corner("Bottom Left Corner", 90);
    return handler;
}

}  // namespace Quarn
