/*
 * Keeps a square's contents, its look and its bit in the rules model together while it is filled,
 * previewed, broken or wiped. Contents and look are reset separately: ClearData empties the square
 * for the rules, ResetRender empties it for the eye, and a delayed break relies on doing the first
 * well before the second. Changes of colour go through SetTypeData, which also updates the model.
 * Previews touch only the state and the foreground, so Unhighlight can restore the look from the
 * stored colour.
 */
#include "game/board/GridElement.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/board/EffectTemplates.h"
#include "game/board/GridElementBreakingFXWoodyStyle.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/rules/BitBoard.h"

namespace Quarn {

namespace {

constexpr float kWoodyDelayPerOrder = 0.06f;
constexpr float kWoodyBreakDuration = 0.68f;
constexpr float kCleanHalfDuration = 0.3f;

engine::SpriteRenderer* AddRendererChild(engine::SceneObject& parent, const char* name, int order) {
    engine::SceneObject* child = parent.scene().CreateObject(name, &parent.node());
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingOrder(order);
    return renderer;
}

void BuildCell(engine::SceneObject& object) {
    auto* cell = object.AddComponent<GridElement>();
    cell->m_ForegroundRenderer = AddRendererChild(object, "Foreground", GridElement::kForegroundOrder);
    cell->m_GrayRenderer = AddRendererChild(object, "Gray", GridElement::kGrayOrder);
    cell->m_BreakingEffectPrefab = &EffectTemplates::BreakingEffect();
    cell->m_BreakingEffectWoodyStylePrefab = &EffectTemplates::WoodyBreakingEffect();
}

}  // namespace

const engine::Prefab& GridElement::Template() {
    static const engine::Prefab prefab{"GridElement", BuildCell};
    return prefab;
}

engine::Node& GridElement::cachedNode() {
    if (!m_Node) m_Node = &node();
    return *m_Node;
}

engine::SceneObject& GridElement::cachedObject() {
    if (!m_Object) m_Object = &sceneObject();
    return *m_Object;
}

// The handle is not cleared when the routine ends by itself, so a set handle alone proves nothing
// and the scheduler is asked as well.
bool GridElement::hasPendingBreak() const { return m_BreakRoutine && scene().routines().IsRunning(m_BreakRoutine); }

void GridElement::Configure(GridCoordinate newCoordinate) {
    // Must come before ClearData, which writes this cell's bit in the model at the current
    // coordinate.
    coordinate = newCoordinate;
    m_ForegroundNode = m_ForegroundRenderer ? &m_ForegroundRenderer->node() : nullptr;
    ClearData();
    ResetBreakingOrder();
    ResetRender();
}

// Shows a preview without changing typeData or the model. A filled cell takes the highlight sprite
// of `data` at full opacity, an empty one the ordinary sprite at half opacity; null `data` shows
// no sprite in either case.
void GridElement::Highlight(const GridElementTypeData* data) {
    if (IsFilled()) {
        state = GridElementState::FILLED_HIGHLIGHT;
        SetForeground(data ? (m_ContainStar ? data->iconWithStarHighlight : data->iconHighlight) : nullptr, WhiteColor);
    } else {
        state = GridElementState::EMPTY_HIGHLIGHT;
        SetForeground(data ? (m_ContainStar ? data->iconWithStar : data->icon) : nullptr, HalfTransparentColor);
    }
}

void GridElement::Unhighlight() {
    if (state == GridElementState::NORMAL) return;
    // A cell in the plain FILLED state keeps its sprite and only drops back to NORMAL.
    SpritePtr sprite = m_ForegroundRenderer ? m_ForegroundRenderer->sprite() : nullptr;
    // The preview may have painted another colour over this cell, so the sprite is taken from the
    // cell's own typeData, not from what is on screen.
    if (state == GridElementState::FILLED_HIGHLIGHT)
        sprite = typeData ? (m_ContainStar ? typeData->iconWithStar : typeData->icon) : nullptr;
    else if (state == GridElementState::EMPTY_HIGHLIGHT)
        sprite = nullptr;
    SetForeground(sprite, WhiteColor);
    state = GridElementState::NORMAL;
}

void GridElement::FillWithData(const GridElementTypeData* data, bool containStar, bool willBreakSoon) {
    // A cell refilled before its delayed break shows keeps its new look.
    StopPendingBreak();
    SetTypeData(data);
    m_ContainStar = containStar;
    SpritePtr sprite;
    // The highlight wins over the star when the cell is about to break; the star flag is still
    // stored above.
    if (data) sprite = willBreakSoon ? data->iconHighlight : (containStar ? data->iconWithStar : data->icon);
    SetForeground(sprite, WhiteColor);
    state = GridElementState::FILLED;
}

void GridElement::FillStar() {
    m_ContainStar = true;
    if (m_ForegroundRenderer) m_ForegroundRenderer->SetSprite(typeData ? typeData->iconWithStar : nullptr);
}

// Plays the effect chosen by the player's setting. A nonzero value, also the default, spawns the
// fragment and blanks the cell at once; zero starts a routine that blanks it later. Either way the
// contents are cleared before this returns, so in the delayed style the cell already counts as
// empty while its old sprite is still showing.
void GridElement::Break(const GridElementTypeData* data, int brokenLines) {
    if (PrefsUtils::GetInt(Consts::PREFS_BREAK_BLOCK_STYLE, 1) != 0) {
        if (m_BreakingEffectPrefab) {
            engine::SceneObject* fx = scene().pool().Spawn(*m_BreakingEffectPrefab, cachedNode().position());
            if (auto* animation = fx->GetComponent<BreakBlockAnimation>())
                animation->Break(data ? data->icon : nullptr);
        }
        ResetRender();
    } else {
        StopPendingBreak();
        m_BreakRoutine = StartRoutine(BreakWoodyStyle(brokenLines));
    }
    ClearData();
}

engine::Routine GridElement::BreakWoodyStyle(int brokenLines) {
    // The wait grows with the order, which makes the wave: order 0 breaks without delay, order 3
    // after 0.18 s. An unset order of -1 gives a negative wait and so no delay.
    float wait = float(breakingOrderWoody) * kWoodyDelayPerOrder;
    if (wait > 0) co_await engine::Seconds(wait);
    ResetRender();
    if (!m_BreakingEffectWoodyStylePrefab) co_return;
    engine::SceneObject* fx = scene().pool().Spawn(*m_BreakingEffectWoodyStylePrefab, cachedNode().position());
    fx->node().SetLocalScale(1.0f);
    auto* woody = fx->GetComponent<GridElementBreakingFXWoodyStyle>();
    if (!woody) co_return;
    // The flash starts invisible because its Break fades the alpha up from whatever is set here.
    if (woody->pRenderer()) woody->pRenderer()->SetColor(BreakAnimationStartColor);
    // Read again: the match flow may have reset the orders while this cell waited.
    woody->Init(breakingOrderWoody, brokenLines);
    woody->Break(kWoodyBreakDuration);
}

void GridElement::BreakByBomb(engine::Vec3 explodingPoint) {
    if (m_BreakingEffectPrefab) {
        engine::SceneObject* fx = scene().pool().Spawn(*m_BreakingEffectPrefab, cachedNode().position());
        if (auto* animation = fx->GetComponent<BreakBlockAnimation>())
            animation->BreakByBomb(explodingPoint, typeData ? typeData->icon : nullptr);
    }
    // Cleared only after the effect has taken its icon from typeData; the other way round the
    // fragment would have no sprite.
    ClearData();
    ResetRender();
}

void GridElement::HandleLose(const SpritePtr& icon, const SpritePtr& iconWithStar) {
    if (!m_GrayRenderer) return;
    m_GrayRenderer->SetSprite(m_ContainStar ? iconWithStar : icon);
    m_GrayRenderer->SetColor(TransparentColor);
    engine::Random& random = scene().random();
    float endAlpha = random.Range(0.6f, 0.8f);  // drawn before the duration
    float duration = random.Range(0.2f, 0.4f);
    engine::DOFade(scene().tweens(), *m_GrayRenderer, endAlpha, duration);
}

// Shrinks the cell for 0.3 s, empties it at scale 0 where the change can't be seen, and grows it
// back for another 0.3 s. Until that midpoint the cell still counts as filled, here and in the
// model.
void GridElement::AnimateClean() {
    engine::TweenManager& tweens = scene().tweens();
    engine::Node& n = cachedNode();
    tweens.CreateSequence()
        .Append(engine::DOScale(tweens, n, 0.0f, kCleanHalfDuration))
        .AppendCallback([this] {
            ClearData();
            ResetRender();
            ResetBreakingOrder();
        })
        .Append(engine::DOScale(tweens, n, 1.0f, kCleanHalfDuration));
}

void GridElement::ResetRender() {
    // Comes first so that no running fade can overwrite the overlay colour set below.
    KillRenderTweens();
    SetForeground(nullptr, WhiteColor);
    if (m_ForegroundNode) m_ForegroundNode->SetLocalScale(1.0f);
    if (m_GrayRenderer) {
        m_GrayRenderer->SetSprite(nullptr);
        m_GrayRenderer->SetColor(WhiteColor);
    }
}

void GridElement::ClearData() {
    // Going through SetTypeData also clears the cell's bit in the model. The breaking orders are
    // left alone, because a woody break that is still waiting reads them after this.
    SetTypeData(nullptr);
    m_ContainStar = false;
    state = GridElementState::NORMAL;
    brokenState = BrokenElementState::NONE;
}

void GridElement::ResetBreakingOrder() {
    breakingOrder = -1;
    breakingOrderWoody = -1;
}

void GridElement::StopPendingBreak() {
    if (m_BreakRoutine) StopRoutine(m_BreakRoutine);
    m_BreakRoutine = {};
}

// Sets the colour and the model bit in one step so the two can't drift apart. Assigning typeData
// directly would leave the rules with a stale square.
void GridElement::SetTypeData(const GridElementTypeData* data) {
    typeData = data;
    if (m_Model) m_Model->Set(coordinate.x, coordinate.y, data != nullptr);
}

void GridElement::SetForeground(const SpritePtr& sprite, engine::Color color) {
    if (!m_ForegroundRenderer) return;
    // The preview sets the same look on most cells frame after frame.
    if (m_ForegroundRenderer->sprite() != sprite) m_ForegroundRenderer->SetSprite(sprite);
    // Set even when the sprite is unchanged, as the same sprite may go from a half-transparent
    // preview to a solid fill.
    m_ForegroundRenderer->SetColor(color);
}

void GridElement::KillRenderTweens() {
    // A grey fade still running would otherwise paint over the emptied cell.
    if (m_GrayRenderer) scene().tweens().KillTarget(static_cast<const engine::Component*>(m_GrayRenderer));
}

void GridElement::ReleaseMembers() {
    m_ForegroundRenderer = nullptr;
    m_GrayRenderer = nullptr;
    m_BreakingEffectPrefab = nullptr;
    m_BreakingEffectWoodyStylePrefab = nullptr;
    typeData = nullptr;
    m_Model = nullptr;
    m_Node = nullptr;
    m_Object = nullptr;
    m_ForegroundNode = nullptr;
    m_BreakRoutine = {};
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
