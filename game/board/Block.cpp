/*
 * Keeps a piece's cell nodes, their integer offsets, its stars and its bounds in agreement while
 * it is dealt, turned, dragged and placed. Configure comes first, because it builds the
 * index-matched lists that sprites, tints and bounds read; ConfigureType then has cells to paint.
 * A turn rewrites cell positions rather than leaving the node rotated, so offsets can be read
 * straight from local positions. Touch handlers only pass state to m_Motion and start scale
 * tweens; LateUpdate steps the motion and runs the callback left by PlaceBlock.
 */
#include "game/board/Block.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/foundation/Logger.h"
#include "game/rules/ChildrenCoordinateByAngle.h"

namespace Quarn {

using engine::Vec3;

namespace {

// Works on its own copy of the point and flattens z to 0, so a turned cell lies in the piece's
// plane.
Vec3 Turned(Vec3 p, int d) {
    TurnClockwise(p.x, p.y, d);
    return {p.x, p.y, 0};
}

// The offset of `p` from `origin`, truncated toward zero like every cell offset.
GridCoordinate OffsetOf(Vec3 p, Vec3 origin) { return {int32_t(p.x - origin.x), int32_t(p.y - origin.y)}; }

}  // namespace

// ---------------------------------------------------------------- shape and colour

Vec3 Block::GetChildLocalPositionByAngle(BlockAngle originalAngle, BlockAngle newAngle, Vec3 originalLocalPos) {
    return Turned(originalLocalPos, TurnDegrees(originalAngle, newAngle));
}

std::vector<GridCoordinate> Block::RelativeCoordinatesOf(const std::vector<Vec3>& localPositions) {
    std::vector<GridCoordinate> out;
    out.reserve(localPositions.size());
    for (const Vec3& p : localPositions) out.push_back(OffsetOf(p, localPositions.front()));
    return out;
}

// Both lists are filled in child order, so index i names the same cell in each, and the first
// child with a renderer becomes cell 0, the origin of every offset.
void Block::CollectCells() {
    m_ElementTransforms.clear();
    m_ElementRenderers.clear();
    for (engine::Node* child : node().children()) {
        auto* renderer = child->sceneObject()->GetComponent<engine::SpriteRenderer>();
        if (!renderer) continue;
        m_ElementTransforms.push_back(child);
        m_ElementRenderers.push_back(renderer);
    }
}

// The star offsets are stored as given, not turned, so they must already match targetAngle.
void Block::Configure(int id, BlockAngle targetAngle, const std::vector<GridCoordinate>& starCoords) {
    m_Id = id;
    m_StarCoordinates = starCoords;
    m_RelativeGridCoordinates.clear();
    CollectCells();
    // A piece turning when it went back to the pool starts level again.
    m_RotateTween.Kill(true);

    // The template layout is captured once, so a pooled instance never builds on old turns.
    if (m_OriginalChildrenLocalPositions.empty())
        for (engine::Node* cell : m_ElementTransforms)
            m_OriginalChildrenLocalPositions.push_back(cell->localPosition());

    // The turn is measured from ANGLE_0 because the captured positions are the unturned template;
    // Rotate, which starts from the present positions, measures from m_Angle instead.
    int d = TurnDegrees(BlockAngle::ANGLE_0, targetAngle);
    // If the child count differs from the captured layout, only the cells present in both are
    // kept, so one index stays valid for nodes, renderers and template positions.
    size_t count = std::min(m_ElementTransforms.size(), m_OriginalChildrenLocalPositions.size());
    m_ElementTransforms.resize(count);
    m_ElementRenderers.resize(count);
    for (size_t i = 0; i < count; ++i) {
        engine::Node* cell = m_ElementTransforms[i];
        cell->SetLocalScale(1.0f);
        cell->SetLocalPosition(Turned(m_OriginalChildrenLocalPositions[i], d));
        m_ElementRenderers[i]->SetSortingOrder(kRestingOrder);
        // Cell 0 was moved on the first pass, so every offset compares two positions that are both
        // already turned.
        m_RelativeGridCoordinates.push_back(OffsetOf(cell->localPosition(), m_ElementTransforms[0]->localPosition()));
    }
    m_Angle = targetAngle;
    CalculateBlockRect();
}

// Must follow Configure: ShowSprite skips any index that has no offset yet, which would leave the
// old sprite showing.
void Block::ConfigureType(const GridElementTypeData* typeData) {
    m_TypeData = typeData;
    m_Activated = true;  // the tint goes back to white below
    for (size_t i = 0; i < m_ElementRenderers.size(); ++i) {
        // A tint tween still running from Activate or Deactivate would otherwise paint over the
        // white set next.
        scene().tweens().KillTarget(m_ElementRenderers[i]);
        m_ElementRenderers[i]->SetColor(engine::Color::White());
        ShowSprite(int(i), false);
    }
}

void Block::ConfigureOriginalPosition(Vec3 localPos) {
    node().SetLocalPosition(localPos);
    // Read back after the local move, because the motion needs the world position that results
    // from the parent's transform.
    m_Motion.m_OriginalPosition = node().position();
}

// Measures between cell centres, not edges: three cells at x = 0, 1, 2 in one row give centre (1,
// 0), width 2 and height 0. Without cells the previous bounds stay.
void Block::CalculateBlockRect() {
    if (m_ElementTransforms.empty()) return;
    Vec3 first = m_ElementTransforms[0]->localPosition();
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (engine::Node* cell : m_ElementTransforms) {
        Vec3 p = cell->localPosition();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    m_BlockRect = {(minX + maxX) / 2, (minY + maxY) / 2, maxX - minX, maxY - minY};
}

// Cells at x = 0, 1, 2 move to -1, 0, 1. The captured template layout is not updated, so this has
// to run before the first Configure, which would otherwise put the old positions back.
void Block::CalculateChildrenPositions() {
    CollectCells();
    CalculateBlockRect();
    Vec3 centre{m_BlockRect.x, m_BlockRect.y, 0};
    for (engine::Node* cell : m_ElementTransforms) {
        cell->SetLocalPosition(cell->localPosition() - centre);
        cell->sceneObject()->SetName("Element");
    }
    CalculateBlockRect();
}

// ---------------------------------------------------------------- rotation

void Block::Rotate(BlockAngle angle, bool withAnimation) {
    // Stars are known only by offset, and every offset is about to change, so each cell's star is
    // noted by index before the lists are cleared.
    std::vector<bool> wasStar(m_ElementTransforms.size(), false);
    for (size_t i = 0; i < wasStar.size() && i < m_RelativeGridCoordinates.size(); ++i)
        wasStar[i] = IsStar(m_RelativeGridCoordinates[i]);
    m_RelativeGridCoordinates.clear();
    m_StarCoordinates.clear();

    int d = TurnDegrees(m_Angle, angle);
    for (size_t i = 0; i < m_ElementTransforms.size(); ++i) {
        engine::Node* cell = m_ElementTransforms[i];
        cell->SetLocalPosition(Turned(cell->localPosition(), d));
        GridCoordinate offset = OffsetOf(cell->localPosition(), m_ElementTransforms[0]->localPosition());
        m_RelativeGridCoordinates.push_back(offset);
        if (wasStar[i]) m_StarCoordinates.push_back(offset);
    }
    m_Angle = angle;
    CalculateBlockRect();

    if (withAnimation) {
        // The cells already sit at their new places; showing the old orientation first and
        // turning it back to level makes the piece turn clockwise into them.
        m_RotateTween.Kill();
        // Ninety degrees matches the quarter turn made by the animated calls here.
        node().SetLocalRotation(90);
        m_RotateTween = engine::DOLocalRotate(scene().tweens(), node(), 0, kRotateDuration);
    }
    // Called last, so a listener that checks the fit reads the new offsets. It also runs for turns
    // without animation and when the angle did not change.
    if (m_Hooks.turned) m_Hooks.turned();
}

void Block::Rotate90Degree() { Rotate(ToBlockAngle(Degrees(m_Angle) + 90), true); }

// Enabling again while already in rotate mode overwrites the remembered angle, so a later revert
// returns only to the latest one. Disabling leaves it in place.
void Block::TurnRotateMode(bool enable) {
    m_IsRotateMode = enable;
    if (enable) m_OriginalAngle = m_Angle;
}

void Block::RevertOriginalRotation() { Rotate(m_OriginalAngle, false); }

// ---------------------------------------------------------------- looks

bool Block::IsStar(GridCoordinate offset) const {
    return std::find(m_StarCoordinates.begin(), m_StarCoordinates.end(), offset) != m_StarCoordinates.end();
}

// A negative index turns into a huge size_t and fails the same bounds check as one that is too
// large.
void Block::ShowSprite(int index, bool highlight) {
    if (!m_TypeData || size_t(index) >= m_RelativeGridCoordinates.size()) return;
    bool star = IsStar(m_RelativeGridCoordinates[size_t(index)]);
    const std::shared_ptr<engine::Sprite>& sprite =
        star ? (highlight ? m_TypeData->iconWithStarHighlight : m_TypeData->iconWithStar)
             : (highlight ? m_TypeData->iconHighlight : m_TypeData->icon);
    m_ElementRenderers[size_t(index)]->SetSprite(sprite);
}

void Block::Highlight(bool highlight) {
    for (int i = 0; i < int(m_ElementRenderers.size()); ++i) ShowSprite(i, highlight);
}

void Block::HighlightSingle(int index, bool highlight) {
    if (index < 0 || index >= int(m_ElementRenderers.size())) return;
    ShowSprite(index, highlight);
}

void Block::UnhighlightAllElements() { Highlight(false); }

// The old tween is removed first, so a quick switch between dimmed and white does not leave two
// tweens writing one colour.
void Block::TintTo(engine::Color tint) {
    for (engine::SpriteRenderer* renderer : m_ElementRenderers) {
        scene().tweens().KillTarget(renderer);
        engine::DOColor(scene().tweens(), *renderer, tint, kTintDuration);
    }
}

// The flag changes at once while the tint takes kTintDuration to follow, so activated() can be
// true on a piece that still looks grey.
void Block::Activate() {
    m_Activated = true;
    TintTo(engine::Color::White());
}

void Block::Deactivate() {
    m_Activated = false;
    TintTo(kDimmedTint);
}

void Block::SetCellOrder(int order) {
    for (engine::SpriteRenderer* renderer : m_ElementRenderers) renderer->SetSortingOrder(order);
}

void Block::Break() {
    const engine::Prefab* effect = m_Hooks.breakingEffect;
    if (!effect) {
        Logger::w({"Block Break without a breaking effect, id:", m_Id});
        return;
    }
    // Fragments use the plain icon even for starred or highlighted cells; a piece without a colour
    // passes null.
    std::shared_ptr<engine::Sprite> icon = m_TypeData ? m_TypeData->icon : nullptr;
    for (engine::Node* cell : m_ElementTransforms) {
        Vec3 at = cell->position();
        engine::SceneObject* fx = scene().pool().Spawn(*effect, at);
        fx->node().SetLocalScale(Vec3{0.5f, 0.5f, 1});
        fx->node().SetPosition(at);
        if (auto* animation = fx->GetComponentInChildren<BreakBlockAnimation>(true)) animation->Break(icon);
    }
}

// ---------------------------------------------------------------- motion

void Block::HandleSelected(Vec3 worldPos) {
    m_Motion.Select(worldPos);
    // In rotate mode the piece waits in the tray: a tap turns it on release.
    if (m_IsRotateMode) return;
    m_Motion.m_ShouldMove = true;
    ScaleWithChildren(1, 0.9f, 0.2f);
    UnhighlightAllElements();
    SetCellOrder(kHeldOrder);
}

void Block::HandleMoving(Vec3 worldPos) {
    if (m_Motion.Follow(worldPos)) ScaleWithChildren(1, 0.85f, 0.05f);
    // In rotate mode the piece stays in the tray until the finger has moved; then it lifts too.
    if (m_Motion.m_HandMoving || !m_IsRotateMode) m_Motion.m_ShouldMove = true;
}

// Three cases: outside rotate mode the drawing order drops back and nothing turns; a drag in
// rotate mode does the same; a tap in rotate mode leaves the order alone, since HandleSelected
// never raised it, and turns the piece.
void Block::HandleRelease() {
    m_Motion.m_HandReleased = true;
    if (!m_IsRotateMode || m_Motion.m_HandMoving) {
        SetCellOrder(kRestingOrder);
        if (m_Motion.m_HandMoving) return;
    }
    if (m_IsRotateMode) Rotate(ToBlockAngle(Degrees(m_Angle) + 90), true);
}

void Block::MoveBack() {
    m_Motion.MoveBack();
    UnhighlightAllElements();
    ScaleWithChildren(TrayScale(), 1, 0.2f);
}

float Block::TrayScale() const {
    // Cell centres are one unit apart, so a side of n cells spans n - 1 between its centres.
    const float longest = std::max(m_BlockRect.width, m_BlockRect.height) + 1;
    // Five cells in a row give 0.5 * 3 / 5 = 0.3, so the piece spans 1.5 units; up to three cells
    // the result stays 0.5. Using the longer side keeps it equal after a quarter turn.
    return std::min(kTrayScale, kTrayScale * kTraySpanCells / std::max(longest, 1.0f));
}

// The callback is stored, not called here, and it replaces the one from an earlier placement.
void Block::PlaceBlock(Vec3 targetPos, std::function<void()> onPlacedBlock) {
    m_Motion.Place(targetPos);
    m_OnPlacedBlock = std::move(onPlacedBlock);
}

void Block::ScaleWithChildren(float blockScale, float childScale, float duration, std::function<void()> onComplete) {
    // A newer scale replaces a running one, so a short tween is not overwritten by a longer,
    // older one that ends later.
    engine::TweenManager& tweens = scene().tweens();
    for (engine::Node* cell : m_ElementTransforms) {
        tweens.KillTarget(cell);
        engine::DOScale(tweens, *cell, childScale, duration);
    }
    // Stopped through its own handle rather than by target, because the turn animation runs on
    // this same node.
    m_ScaleTween.Kill();
    m_ScaleTween = engine::DOScale(tweens, node(), blockScale, duration);
    if (onComplete) m_ScaleTween.OnComplete(std::move(onComplete));
}

void Block::Reset() {
    m_Motion.Stop();
    m_IsRotateMode = false;
}

void Block::LateUpdate() {
    if (!m_Motion.Step(node(), time().deltaTime())) return;
    // A copy: the callback may hand the piece back, which may replace the stored one.
    if (auto placed = m_OnPlacedBlock) placed();
}

// ---------------------------------------------------------------- saving and reading

nlohmann::ordered_json Block::ToJSON() const {
    // Angle and stars are saved in the same frame, so Configure can take both back without turning
    // the stars. Type is 0 when no colour is set.
    nlohmann::ordered_json record;
    record["numberId"] = m_Id;
    record["type"] = m_TypeData ? int(m_TypeData->type) : 0;
    record["blockAngle"] = Degrees(m_Angle);
    if (!m_StarCoordinates.empty()) {
        auto stars = nlohmann::ordered_json::array();
        for (GridCoordinate s : m_StarCoordinates) stars.push_back({{"x", s.x}, {"y", s.y}});
        record["starCoords"] = std::move(stars);
    }
    return record;
}

// Star offsets count from cell 0, so its local position is added before the transform: cell 0 at
// (-1, 0) with star (2, 0) gives local (1, 0).
std::vector<Vec3> Block::starWorldPositions() const {
    std::vector<Vec3> out;
    if (m_ElementTransforms.empty()) return out;
    Vec3 origin = m_ElementTransforms[0]->localPosition();
    for (GridCoordinate s : m_StarCoordinates)
        out.push_back(node().TransformPoint(origin + Vec3{float(s.x), float(s.y), 0}));
    return out;
}

// Dropping the callbacks frees whatever they captured, and the node and renderer pointers are only
// borrowed. The base class releases last.
void Block::ReleaseMembers() {
    m_OnPlacedBlock = nullptr;
    m_Hooks = {};
    m_ElementRenderers.clear();
    m_ElementTransforms.clear();
    m_RelativeGridCoordinates.clear();
    m_StarCoordinates.clear();
    m_OriginalChildrenLocalPositions.clear();
    m_TypeData = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
