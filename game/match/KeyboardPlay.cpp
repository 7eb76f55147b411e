#include "game/match/KeyboardPlay.h"

#include <cstdlib>
#include <utility>

#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Block.h"
#include "game/board/BlockBomb.h"
#include "game/board/Board.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInput.h"
#include "game/rules/BoosterType.h"
#include "game/screens/GUIMenu.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/NavInput.h"

namespace Quarn {

namespace {

constexpr GridCoordinate kBoardCentre{Board::GRID_NUMBER / 2 - 1, Board::GRID_NUMBER / 2 - 1};

bool Inside(GridCoordinate c) { return c.x >= 0 && c.x < Board::GRID_NUMBER && c.y >= 0 && c.y < Board::GRID_NUMBER; }

}  // namespace

bool KeyboardPlay::CanPlay(GameManager& gm) const {
    return m_Input && m_Input->initialized() && m_Input->canTouch() && gm.pState() == GameState::Playing &&
           gm.board() && gm.spawner();
}

bool KeyboardPlay::BombArmed(GameManager& gm) const {
    return gm.pBoosterController() && gm.pBoosterController()->enabledBomb() && gm.spawner()->GetBlockBomb();
}

engine::Node* KeyboardPlay::MovingNode(GameManager& gm) const {
    if (m_Slot < 0) return nullptr;
    if (BombArmed(gm)) return &gm.spawner()->GetBlockBomb()->node();
    Block* block = gm.spawner()->GetBlock(m_Slot);
    return block ? &block->node() : nullptr;
}

engine::Node* KeyboardPlay::AimedNode(GameManager& gm) const {
    if (m_Slot < 0) return nullptr;
    if (BombArmed(gm)) return &gm.spawner()->GetBlockBomb()->node();
    Block* block = gm.spawner()->GetBlock(m_Slot);
    return block && !block->elementTransforms().empty() ? block->elementTransforms().front() : nullptr;
}

void KeyboardPlay::Update() {
    if (!GameManager::s_InstanceExists()) return;
    GameManager& gm = *GameManager::Instance();
    engine::Input& input = scene().input();
    // Buttons up (a popup, the game over, the booster prompt) take the arrows and Return.
    const bool buttonsUp = m_Navigator && m_Navigator->HasFocusables();
    if (!CanPlay(gm) || m_Input->hasSelected() || buttonsUp) {
        // A finger took the chosen piece: it is the finger's now. A popup came up, the match
        // ended or a finger took another piece: the chosen one goes home.
        if (m_Slot >= 0 && m_Input && m_Input->hasSelected() && m_Input->selectedIndex() == m_Slot)
            m_Slot = -1;
        else if (m_Slot >= 0 && gm.spawner())
            PutBack(gm);
        m_Slot = -1;
        // The in-world buttons still answer where a tap would reach them (the prompt leaves the
        // boosters open).
        if (CanPlay(gm) && !m_Input->hasSelected() && input.anyKeyOrPad()) PressWorldButtons(gm, NavInput(input));
        return;
    }
    // A chosen piece whose slot emptied (a switch dealt, a placement ended) is no longer held.
    if (m_Slot >= 0 && !MovingNode(gm)) m_Slot = -1;
    if (m_Slot >= 0 && input.backPressed()) {
        input.ClaimBack();
        PutBack(gm);
        return;
    }
    if (!input.anyKeyOrPad()) {
        if (m_Slot >= 0) Aim(gm);
        return;
    }
    const NavInput nav(input);
    if (PressWorldButtons(gm, nav)) return;
    for (int i = 0; i < BlockSpawner::kSlotCount; ++i)
        if (nav.Has(NavIntent(int(NavIntent::Slot1) + i))) Choose(gm, i);
    if (nav.Has(NavIntent::Next)) ChooseNext(gm, 1);
    if (nav.Has(NavIntent::Previous)) ChooseNext(gm, -1);
    if (nav.dx() != 0 || nav.dy() != 0) {
        if (m_Slot < 0) ChooseNext(gm, 1);
        if (m_Slot >= 0) MoveCursor(gm, nav.dx(), nav.dy());
    }
    if (m_Slot >= 0) Aim(gm);
    if (nav.Has(NavIntent::Confirm) && m_Slot >= 0) Drop(gm);
}

bool KeyboardPlay::PressWorldButtons(GameManager& gm, const NavInput& nav) {
    if (nav.Has(NavIntent::Pause) && Reachable(GUIMenu::kPauseButtonTag)) {
        PutBack(gm);
        m_Input->CallButton(GUIMenu::kPauseButtonTag);
        return true;
    }
    if (nav.Has(NavIntent::Rotate)) {
        Block* block = m_Slot >= 0 && !BombArmed(gm) ? gm.spawner()->GetBlock(m_Slot) : nullptr;
        if (block && gm.pBoosterController() && gm.pBoosterController()->enabledRotate()) {
            block->Rotate90Degree();
            m_Cell = KeepOnBoard(gm, m_Cell);
        } else if (Reachable(ButtonBooster::UseTag(BoosterType::ROTATE))) {
            PutBack(gm);
            PressBooster(gm, BoosterType::ROTATE);
        }
    }
    for (BoosterType type : {BoosterType::SWITCH, BoosterType::BOMB}) {
        if (!nav.Has(type == BoosterType::SWITCH ? NavIntent::Switch : NavIntent::Bomb)) continue;
        if (!Reachable(ButtonBooster::UseTag(type))) continue;
        PutBack(gm);
        PressBooster(gm, type);
    }
    return false;
}

bool KeyboardPlay::Reachable(const char* tag) const {
    const engine::Camera* camera = scene().mainCamera();
    if (!camera) return false;
    for (engine::Collider2D* collider : scene().FindObjectsOfType<engine::Collider2D>()) {
        if (!collider->enabled() || collider->sceneObject().tag() != tag) continue;
        const engine::Vec3 at = collider->sceneObject().node().position();
        const engine::Vec2 screen = camera->WorldToScreenPoint({at.x, at.y, 0}).xy();
        // Under a popup's backdrop a tap would not get through; nor does the key.
        const engine::EventSystem* events = m_Input->m_EventSystem;
        return !(events && events->enabled() && events->IsScreenPointOverUI(screen));
    }
    return false;
}

void KeyboardPlay::Choose(GameManager& gm, int slot) {
    // Under an armed bomb the tray is hidden: every choice is the bomb, in the middle slot.
    if (BombArmed(gm))
        slot = BlockSpawner::kMiddleSlot;
    else if (!gm.spawner()->GetBlock(slot))
        return;
    if (slot == m_Slot) return;
    PutBack(gm);
    const auto& slots = gm.spawner()->spawningPositions();
    if (size_t(slot) >= slots.size()) return;
    // Taken where it rests, as a finger would, then carried: in rotate mode only a carried
    // piece leaves the tray.
    gm.SelectBlock(slot, slots[size_t(slot)]->position());
    m_Slot = slot;
    m_Cell = KeepOnBoard(gm, m_LastDrop.value_or(kBoardCentre));
}

void KeyboardPlay::ChooseNext(GameManager& gm, int step) {
    if (BombArmed(gm)) {
        Choose(gm, BlockSpawner::kMiddleSlot);
        return;
    }
    const int n = BlockSpawner::kSlotCount;
    int slot = m_Slot < 0 ? (step > 0 ? n - 1 : 0) : m_Slot;
    for (int i = 0; i < n; ++i) {
        slot = (slot + step + n) % n;
        if (gm.spawner()->GetBlock(slot)) {
            Choose(gm, slot);
            return;
        }
    }
}

void KeyboardPlay::PutBack(GameManager& gm) {
    if (m_Slot < 0) return;
    const int slot = std::exchange(m_Slot, -1);
    if (!BombArmed(gm) && !gm.spawner()->GetBlock(slot)) return;
    // As a drag the system took away: back home, never a drop.
    gm.UnselectBlock(slot, {}, true);
}

bool KeyboardPlay::WholeOnBoard(GameManager& gm, GridCoordinate cell) const {
    if (!Inside(cell)) return false;
    if (BombArmed(gm)) return true;
    Block* block = gm.spawner()->GetBlock(m_Slot);
    if (!block) return true;
    for (GridCoordinate offset : block->relativeGridCoordinates())
        if (!Inside({cell.x + offset.x, cell.y + offset.y})) return false;
    return true;
}

GridCoordinate KeyboardPlay::KeepOnBoard(GameManager& gm, GridCoordinate cell) const {
    if (WholeOnBoard(gm, cell)) return cell;
    GridCoordinate best = cell;
    int bestDistance = -1;
    for (int y = 0; y < Board::GRID_NUMBER; ++y)
        for (int x = 0; x < Board::GRID_NUMBER; ++x) {
            if (!WholeOnBoard(gm, {x, y})) continue;
            const int d = std::abs(x - cell.x) + std::abs(y - cell.y);
            if (bestDistance < 0 || d < bestDistance) {
                best = {x, y};
                bestDistance = d;
            }
        }
    return best;
}

void KeyboardPlay::MoveCursor(GameManager& gm, int dx, int dy) {
    const GridCoordinate next{m_Cell.x + dx, m_Cell.y + dy};
    // At the edge the piece stays: it never hangs off the board.
    if (WholeOnBoard(gm, next)) m_Cell = next;
}

void KeyboardPlay::Aim(GameManager& gm) {
    engine::Node* moving = MovingNode(gm);
    engine::Node* aimed = AimedNode(gm);
    if (!moving || !aimed) return;
    // Where a finger would be for the aimed cell to come to rest over the target cell.
    const engine::Vec3 target = gm.board()->GetWorldPositionByGridIndex(m_Cell.x, m_Cell.y);
    const engine::Vec3 finger = target - (aimed->position() - moving->position()) - engine::Vec3{0, Block::kLift, 0};
    gm.MoveBlock(m_Slot, finger);
}

void KeyboardPlay::Drop(GameManager& gm) {
    const bool bomb = BombArmed(gm);
    // The piece must have arrived and fit; the bomb anywhere over the board.
    if (!bomb && (!gm.canPlaceBlock() || gm.placingBlock())) {
        SoundManager::Instance()->PlayPlacedFailed();
        return;
    }
    const int slot = std::exchange(m_Slot, -1);
    m_LastDrop = m_Cell;
    gm.UnselectBlock(slot, {}, false);
}

void KeyboardPlay::PressBooster(GameManager& gm, BoosterType type) {
    const BoosterController* boosters = gm.pBoosterController();
    if (!boosters) return;
    // The button itself while one is left (or its mode is on, to turn it off); with none left,
    // its plus mark: the offer of a video for one.
    int left = boosters->rotateRemainingCount();
    bool on = boosters->enabledRotate();
    if (type == BoosterType::SWITCH) left = boosters->switchRemainingCount(), on = false;
    if (type == BoosterType::BOMB) left = boosters->bombRemainingCount(), on = boosters->enabledBomb();
    m_Input->CallButton(left > 0 || on ? ButtonBooster::UseTag(type) : ButtonBooster::BuyTag(type));
}

void KeyboardPlay::ReleaseMembers() {
    m_Input = nullptr;
    m_Navigator = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
