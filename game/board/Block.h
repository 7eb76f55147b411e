// Block is a piece: a polyomino whose child nodes are its cells, each drawn by a sprite
// renderer. It knows its cells twice, as local positions of the child nodes (for drawing and
// world-space hit tests) and as integer offsets from cell 0 (for fit checks on the board), and
// keeps both in step through every configuration and rotation. Some cells may carry a star.
//
// The piece also moves itself: when the game manager reports touch-down, moves and release it
// rises above the finger, follows it, flies back to its tray slot or glides onto the board, one
// target-seeking step per frame in LateUpdate, the motion it shares with the bomb (PieceMotion).
//
// Pieces are pooled scene objects built by a shape's template (BlockData::prefab); the spawner
// takes them from the pool and the game manager gives them back. The piece borrows its colour
// record from the colour catalogue, which outlives it. What it tells the tray's owner and the
// effect it bursts into come in its hooks, which the spawner sets on every piece it deals.
#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/art/ArtPalette.h"
#include "game/art/GridElementTypeData.h"
#include "game/board/PieceMotion.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BlockAngle.h"
#include "game/rules/GridCoordinate.h"

namespace engine {
class Node;
struct Prefab;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

// Bounds of the cell centres in the piece's local space: centre (x, y), width and height.
struct BlockRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const BlockRect&) const = default;
};

class Block : public BaseBehaviour {
public:
    // Above the touch point, where a held piece aims (world units).
    static constexpr float kLift = PieceMotion::kLift;
    static constexpr int kRestingOrder = 15;
    static constexpr int kHeldOrder = 36;
    static constexpr float kRotateDuration = 0.2f;
    static constexpr float kTintDuration = 0.5f;
    static constexpr engine::Color kDimmedTint = ArtPalette::kPieceDimmed;
    // Resting in the tray a piece is drawn at half size, and a long one (four or five cells on
    // a side) smaller still, so its longest side spans no more than three half-size cells: then
    // no piece, at any angle, reaches the booster buttons above the tray or the banner below.
    static constexpr float kTrayScale = 0.5f;
    static constexpr float kTraySpanCells = 3;

    // What a piece tells and takes from whoever deals it; a piece without them tells nobody and
    // does not burst.
    struct Hooks {
        // The piece turned: the tray's owner checks again which pieces fit.
        std::function<void()> turned;
        // The fragment effect one cell bursts into (the switch booster).
        const engine::Prefab* breakingEffect = nullptr;
    };
    Hooks m_Hooks;

    // --- shape and colour ---
    // Builds the cell lists for shape `id` at `targetAngle`, always from the template layout;
    // `starCoords` are offsets in the frame of that angle. Sets no colour.
    void Configure(int id, BlockAngle targetAngle, const std::vector<GridCoordinate>& starCoords = {});
    // Every cell shows the colour's normal (or star) sprite at an opaque white tint.
    void ConfigureType(const GridElementTypeData* typeData);
    // Puts the piece at `localPos` in its parent (the tray) and remembers that world position.
    void ConfigureOriginalPosition(engine::Vec3 localPos);
    void CalculateBlockRect();
    // Authoring: centres the cells on the piece origin and names them "Element".
    void CalculateChildrenPositions();

    // --- rotation ---
    // Turns the piece to `angle`; with animation it is seen to turn clockwise into place.
    void Rotate(BlockAngle angle, bool withAnimation);
    void Rotate90Degree();
    void TurnRotateMode(bool enable);
    void RevertOriginalRotation();
    // A local position turned by the clockwise turn from one angle to the other.
    static engine::Vec3 GetChildLocalPositionByAngle(BlockAngle originalAngle, BlockAngle newAngle,
                                                     engine::Vec3 originalLocalPos);
    // Offsets from the first position, each component truncated toward zero.
    static std::vector<GridCoordinate> RelativeCoordinatesOf(const std::vector<engine::Vec3>& localPositions);

    // --- looks ---
    void Highlight(bool highlight);
    void HighlightSingle(int index, bool highlight);
    void UnhighlightAllElements();
    void Activate();    // tint tweens to white: the piece fits somewhere
    void Deactivate();  // tint tweens to grey: it fits nowhere
    // Bursts into one breaking effect per cell (the switch booster); the piece stays.
    void Break();

    // --- motion ---
    void HandleSelected(engine::Vec3 worldPos);
    void HandleMoving(engine::Vec3 worldPos);
    void HandleRelease();
    void MoveBack();
    void PlaceBlock(engine::Vec3 targetPos, std::function<void()> onPlacedBlock);
    void ScaleWithChildren(float blockScale, float childScale, float duration, std::function<void()> onComplete = {});
    // Stops the motion and leaves rotate mode.
    void Reset();
    void LateUpdate() override;

    // --- saving and reading ---
    // The saved-tray record: "numberId", "type", "blockAngle", then "starCoords" if any.
    nlohmann::ordered_json ToJSON() const;
    std::vector<engine::Vec3> starWorldPositions() const;

    const std::vector<GridCoordinate>& relativeGridCoordinates() const { return m_RelativeGridCoordinates; }
    const std::vector<GridCoordinate>& starCoordinates() const { return m_StarCoordinates; }
    // False while the piece is dimmed because it fits nowhere.
    bool activated() const { return m_Activated; }
    int Id() const { return m_Id; }
    BlockAngle blockAngle() const { return m_Angle; }
    const GridElementTypeData* typeData() const { return m_TypeData; }
    const std::vector<engine::Node*>& elementTransforms() const { return m_ElementTransforms; }
    const std::vector<engine::SpriteRenderer*>& elementRenderers() const { return m_ElementRenderers; }
    BlockRect blockRect() const { return m_BlockRect; }
    // The piece's scale while it rests in the tray (kTrayScale, less for a long piece); the same
    // at every angle.
    float TrayScale() const;
    bool isRotateMode() const { return m_IsRotateMode; }
    const PieceMotion& motion() const { return m_Motion; }

protected:
    void ReleaseMembers() override;

private:
    bool IsStar(GridCoordinate offset) const;
    void ShowSprite(int index, bool highlight);
    void SetCellOrder(int order);
    void TintTo(engine::Color tint);
    // Walks the children; the ones with a sprite renderer are the cells.
    void CollectCells();

    std::function<void()> m_OnPlacedBlock;
    std::vector<engine::SpriteRenderer*> m_ElementRenderers;
    std::vector<engine::Node*> m_ElementTransforms;
    int m_Id = -1;
    BlockAngle m_Angle = BlockAngle::ANGLE_0;
    BlockAngle m_OriginalAngle = BlockAngle::ANGLE_0;
    std::vector<GridCoordinate> m_RelativeGridCoordinates;
    const GridElementTypeData* m_TypeData = nullptr;
    BlockRect m_BlockRect;
    PieceMotion m_Motion;
    bool m_IsRotateMode = false;
    bool m_Activated = true;
    std::vector<GridCoordinate> m_StarCoordinates;
    std::vector<engine::Vec3> m_OriginalChildrenLocalPositions;
    // Running tweens that a newer one of the same kind replaces.
    engine::Tween m_RotateTween;
    engine::Tween m_ScaleTween;
};

}  // namespace Quarn
