// GridElement is one square of the board: its coordinate, its colour (present exactly when the
// cell is filled), its star, its display state and the two orders the line tests leave for the
// break wave. It draws itself with a foreground renderer and a grey overlay for a lost match,
// and breaks itself with one of two effects taken from the object pool.
//
// The board creates one cell per square from the cell template (Template()) at start-up and
// owns them through the scene for the rest of its life: cells are emptied and refilled, never
// destroyed. The renderers and effect templates are wired in by the template. A cell of a
// board keeps the board's rules model in step with its colour: every fill and every emptying
// sets its bit there.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectPool.h"
#include "game/art/ArtPalette.h"
#include "game/art/GridElementTypeData.h"
#include "game/board/BrokenElementState.h"
#include "game/board/GridElementState.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/GridCoordinate.h"

namespace engine {
class Node;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class BitBoard;

class GridElement : public BaseBehaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    static constexpr engine::Color WhiteColor = ArtPalette::kWhite;
    static constexpr engine::Color TransparentColor = ArtPalette::kWhite.WithAlpha(0);
    static constexpr engine::Color HalfTransparentColor = ArtPalette::kWhite.WithAlpha(0.5f);
    static constexpr engine::Color BreakAnimationStartColor = ArtPalette::kWhite.WithAlpha(0);

    // Drawing orders of the two renderers.
    static constexpr int kForegroundOrder = 10;
    static constexpr int kGrayOrder = 11;

    // The cell template: a GridElement with a foreground and a grey overlay on child nodes, and
    // both break effects wired in. Process-wide, built on first use.
    static const engine::Prefab& Template();

    // --- authored ---
    engine::SpriteRenderer* m_ForegroundRenderer = nullptr;
    engine::SpriteRenderer* m_GrayRenderer = nullptr;
    const engine::Prefab* m_BreakingEffectPrefab = nullptr;
    const engine::Prefab* m_BreakingEffectWoodyStylePrefab = nullptr;

    // --- state, read by the board and the match flow ---
    const GridElementTypeData* typeData = nullptr;  // present exactly when filled; written only here
    GridCoordinate coordinate;
    GridElementState state = GridElementState::NORMAL;
    BrokenElementState brokenState = BrokenElementState::NONE;
    int32_t breakingOrder = -1;
    int32_t breakingOrderWoody = -1;

    bool containStar() const { return m_ContainStar; }
    bool IsFilled() const { return typeData != nullptr; }

    // The board's model that this cell's filled state is mirrored into (null: none). Set by
    // the board before Configure; the board outlives its cells.
    void AttachModel(BitBoard* model) { m_Model = model; }
    void Configure(GridCoordinate newCoordinate);
    void Highlight(const GridElementTypeData* data);
    void Unhighlight();
    void FillWithData(const GridElementTypeData* data, bool containStar, bool willBreakSoon);
    void FillStar();
    // `data` is the colour of the piece that completed the line, `brokenLines` how many it did.
    void Break(const GridElementTypeData* data, int brokenLines);
    void BreakByBomb(engine::Vec3 explodingPoint);
    void HandleLose(const SpritePtr& icon, const SpritePtr& iconWithStar);
    void AnimateClean();
    void ResetRender();
    void ClearData();
    void ResetBreakingOrder();

    // The cell's own node and object, looked up once.
    engine::Node& cachedNode();
    engine::SceneObject& cachedObject();
    // Whether a woody-style break is still waiting to show.
    bool hasPendingBreak() const;

protected:
    void ReleaseMembers() override;

private:
    engine::Routine BreakWoodyStyle(int brokenLines);
    void StopPendingBreak();
    void SetForeground(const SpritePtr& sprite, engine::Color color);
    void SetTypeData(const GridElementTypeData* data);
    // The scale tween and the fades must not outlive a reset that takes their place.
    void KillRenderTweens();

    BitBoard* m_Model = nullptr;
    engine::Node* m_Node = nullptr;
    engine::SceneObject* m_Object = nullptr;
    engine::Node* m_ForegroundNode = nullptr;
    engine::RoutineHandle m_BreakRoutine;
    bool m_ContainStar = false;
};

}  // namespace Quarn
