// The game manager's booster entry points: the taps on the three buttons, their plus marks and
// the chest, the rewards of a watched video, and the armed bomb carried from its slot to the
// board and blasted there.
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "game/board/Block.h"
#include "game/board/BlockBomb.h"
#include "game/board/GridElement.h"
#include "game/boosters/BombHighlightTargetHandler.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Motion.h"
#include "game/match/GameManager.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

namespace {

// Blast applies strength to x and y and leaves z at 0, so the camera shakes across the view
// without changing depth.
struct Shake {
    float strength;
    int vibrato;
};
constexpr float kBombShakeTime = 0.3f;
constexpr Shake kBombShake{0.1f, 20};
constexpr Shake kBlastShake{0.13f, 30};
// A reserve hint and not a cap: a blast that uncovers more than three stars grows the vector and
// still collects them.
constexpr size_t kStarsPerBlast = 3;

}  // namespace

// ---------------------------------------------------------------- the buttons

void GameManager::SelectBoosterRotate() {
    // The click plays ahead of the guards, so a press that is then refused is still heard.
    SoundManager::Instance()->PlayClick();
    if (InDaily()) return;  // no boosters in a daily
    if (!m_BoosterController || !m_Spawner) return;
    BoosterController& boosters = *m_BoosterController;
    // Pressing the button again while the mode is on, after a block was turned, reports the
    // rotation as used. This must run before the toggle below, because it depends on
    // enabledRotate() still holding the old state.
    if (boosters.enabledRotate() && m_Spawner->CheckIfUserRotatedBlocks()) {
        boosters.HandleJustUsedRotatedBlock();
        m_Spawner->UpdateRotateStateOfAllBlocks();
    }
    boosters.SelectBoosterRotate();
    // The controller decides whether the mode is now on, so its state is read back after the call
    // and the spawner is made to follow it.
    if (boosters.enabledRotate())
        m_Spawner->EnableRotate();
    else
        m_Spawner->DisableRotate();
    if (m_CurrentTutorialData)
        if (Block* middle = SlotBlock(BlockSpawner::kMiddleSlot)) ShowTutorialAnimation(*middle);
}

void GameManager::ConfirmPlacedRotatedBlock(int blockIndex, BlockAngle angle) {
    if (m_BoosterController) m_BoosterController->ConfirmPlacedRotatedBlock(blockIndex, angle);
}

void GameManager::SelectBoosterSwitch() {
    SoundManager::Instance()->PlayClick();
    if (InDaily()) return;  // no boosters in a daily
    // Availability is checked before the offer is hidden, so a refused press leaves a showing
    // offer in place.
    if (!m_BoosterController || !m_Spawner || !m_BoosterController->IsAvailableSwitchTurn()) return;
    if (m_OfferingBoosters) ShowBoosterOffer(false);  // the way on is taken
    m_BoosterController->UseBoosterSwitch();
    m_Spawner->SwitchBlocks();
}

void GameManager::SelectBoosterBomb() {
    SoundManager::Instance()->PlayClick();
    if (InDaily()) return;  // no boosters in a daily
    if (!m_BoosterController || !m_Spawner) return;
    // The button also puts an armed bomb away. This case comes before the m_PlacingBlock test, so
    // the bomb can be cancelled even while a placement is under way.
    if (m_BoosterController->enabledBomb()) {
        m_BoosterController->CancelBoosterBomb();
        m_Spawner->CancelBoosterBomb();
        return;
    }
    // A placement under way may still deal a tray, which would grow back over the bomb.
    if (m_PlacingBlock || !m_BoosterController->IsAvailableBombTurn()) return;
    if (m_OfferingBoosters) ShowBoosterOffer(false);  // back if the bomb is put away unused
    // Controller and spawner change together: BombArmed() reads the mode from the controller,
    // while the bomb itself comes from the spawner.
    m_BoosterController->UseBoosterBomb();
    m_Spawner->UseBoosterBomb();
}

void GameManager::ShowRewardedVideoPopup(BoosterType type) {
    SoundManager::Instance()->PlayClick();
    if (InDaily()) return;
    if (m_BoosterController) m_BoosterController->ShowRewardedVideoPopup(type);
}

void GameManager::ShowRotateRewardedVideoPopup() { ShowRewardedVideoPopup(BoosterType::ROTATE); }
void GameManager::ShowSwitchRewardedVideoPopup() { ShowRewardedVideoPopup(BoosterType::SWITCH); }
void GameManager::ShowBombRewardedVideoPopup() { ShowRewardedVideoPopup(BoosterType::BOMB); }

// Unlike the popup, the three reward calls do not test InDaily(), so a reward arriving during a
// daily is still passed on.
void GameManager::RewardRotateByWatchingVideo() {
    if (m_BoosterController) m_BoosterController->RewardRotateByWatchingVideo();
}

void GameManager::RewardSwitchByWatchingVideo() {
    if (m_BoosterController) m_BoosterController->RewardSwitchByWatchingVideo();
}

void GameManager::RewardBombByWatchingVideo() {
    if (m_BoosterController) m_BoosterController->RewardBombByWatchingVideo();
}

void GameManager::OnChestPressed() {
    if (m_BoosterController) m_BoosterController->OnChestPressed();
}

// ---------------------------------------------------------------- the armed bomb

bool GameManager::BombArmed() const { return m_BoosterController && m_BoosterController->enabledBomb() && m_Spawner; }

// Does nothing unless a bomb is armed, so mode switches can call it unconditionally.
void GameManager::DisarmBomb() {
    if (!BombArmed()) return;
    m_BoosterController->CancelBoosterBomb();
    m_Spawner->CancelBoosterBomb();
    if (m_BombHighlightTargetHandler) m_BombHighlightTargetHandler->Hide();
    m_AffectedElementsByBomb.clear();
}

// The controller has one call for both directions, so the enabledRotate() guard matters: without
// it, ending a mode that is already off could switch it on.
void GameManager::EndRotateMode() {
    if (!m_BoosterController || !m_BoosterController->enabledRotate()) return;
    m_BoosterController->SelectBoosterRotate();
    if (m_Spawner) m_Spawner->DisableRotate();
}

// Uses m_Spawner without a null check, as MoveBomb and UnselectBomb do, so these three expect
// BombArmed() to hold, which includes the spawner.
void GameManager::SelectBomb(engine::Vec3 worldPos) {
    BlockBomb* bomb = m_Spawner->GetBlockBomb();
    if (!bomb) return;
    SoundManager::Instance()->PlayChooseBlock();
    bomb->HandleSelected(worldPos);
}

void GameManager::MoveBomb(engine::Vec3 worldPos) {
    if (BlockBomb* bomb = m_Spawner->GetBlockBomb()) HandleMovingBomb(*bomb, worldPos);
}

// A touch the system took away is never a drop: the bomb goes back unspent.
void GameManager::UnselectBomb(bool hasCanceled) {
    BlockBomb* bomb = m_Spawner->GetBlockBomb();
    if (hasCanceled && bomb) {
        bomb->HandleRelease();
        ReturnBomb(*bomb);
        return;
    }
    // A cancelled touch with no bomb also ends up here, and HandlePlacedBomb then disarms the
    // mode.
    HandlePlacedBomb();
}

// Puts the bomb back but leaves the booster armed, since neither controller nor spawner is told to
// cancel; the player can pick it up again.
void GameManager::ReturnBomb(BlockBomb& bomb) {
    if (m_BombHighlightTargetHandler) m_BombHighlightTargetHandler->Hide();
    if (m_Board) m_Board->UnhighlightAllElements();
    m_AffectedElementsByBomb.clear();
    bomb.MoveBack();
}

void GameManager::HandleMovingBomb(BlockBomb& bomb, engine::Vec3 worldPos) {
    bomb.HandleMoving(worldPos);
    // During a placement the bomb still follows the finger, but the board's highlights are left
    // alone.
    if (m_PlacingBlock || !m_Board) return;
    m_Board->UnhighlightAllElements();
    m_AffectedElementsByBomb.clear();
    GridElement* target = nullptr;
    // Off the board the frame keeps its last place.
    if (!m_Board->TryGetElementByWorldPosition(bomb.node().position(), target)) return;
    // The target is found from the bomb node's position after the move, not from worldPos, and the
    // drop uses the same lookup, so highlight and blast agree on the cell.
    BombHighlightTargetHandler::CollectAffectedElements(*m_Board, target->coordinate, m_AffectedElementsByBomb);
    if (m_BombHighlightTargetHandler)
        m_BombHighlightTargetHandler->Highlight(m_AffectedElementsByBomb,
                                                BombHighlightTargetHandler::AffectedRect(target->node().position()));
}

void GameManager::HandlePlacedBomb() {
    if (m_BombHighlightTargetHandler) m_BombHighlightTargetHandler->Hide();
    BlockBomb* bomb = m_Spawner ? m_Spawner->GetBlockBomb() : nullptr;
    // Logged, not thrown: an exception out of the touch handler would end the game. With no
    // bomb to drop, the tray comes back as if disarmed, so play goes on.
    if (!bomb) {
        Logger::e("Error when placing bomb. Can't find bomb in blockSpawner");
        DisarmBomb();
        return;
    }
    bomb->HandleRelease();
    if (m_Board) m_Board->UnhighlightAllElements();
    m_AffectedElementsByBomb.clear();

    GridElement* target = nullptr;
    // A drop off the board costs nothing: the method returns before ConfirmUsedBomb, and the bomb
    // stays armed.
    if (!m_Board || !m_Board->TryGetElementByWorldPosition(bomb->node().position(), target)) {
        SoundManager::Instance()->PlayPlacedFailed();
        bomb->MoveBack();
        return;
    }
    SoundManager::Instance()->PlayBomb();
    // Blast reads the bomb's node position as the centre of the explosion, so it runs before
    // Explode.
    Blast(*bomb, *target);
    bomb->Explode();
    m_AffectedElementsByBomb.clear();

    if (BombArmed()) {
        // ConfirmUsedBomb takes the place of the controller's CancelBoosterBomb here, which is
        // what separates a spent bomb from one put away; the spawner gets the same call either
        // way.
        m_BoosterController->ConfirmUsedBomb();
        m_Spawner->CancelBoosterBomb();
    }
    // Broken cells can open room on the board, so the fit of the blocks is checked again once the
    // spawner has left bomb mode.
    CheckAvailableSpaceForBlocks();
}

// Needs a non-null m_Board, which HandlePlacedBomb has checked. The affected cells are collected
// afresh because the caller has already cleared the highlighted list.
void GameManager::Blast(BlockBomb& bomb, const GridElement& target) {
    auto shake = [this](Shake s) {
        if (m_Camera && !Motion::Reduced())
            engine::DOShakePosition(scene().tweens(), m_Camera->node(), kBombShakeTime, {s.strength, s.strength, 0},
                                    s.vibrato, 0, true);
    };
    // This shake plays even when no cell is affected; the stronger one is added only when the list
    // is not empty.
    shake(kBombShake);

    BombHighlightTargetHandler::CollectAffectedElements(*m_Board, target.coordinate, m_AffectedElementsByBomb);
    if (m_AffectedElementsByBomb.empty()) return;
    shake(kBlastShake);
    std::vector<engine::Vec3> stars;
    stars.reserve(kStarsPerBlast);
    const engine::Vec3 explodingPoint = bomb.node().position();
    for (GridElement* cell : m_AffectedElementsByBomb) {
        // The star is checked and its position copied before the cell is broken, so collecting
        // does not depend on what the break leaves behind.
        if (cell->containStar()) stars.push_back(cell->node().position());
        cell->BreakByBomb(explodingPoint);
    }
    // Stars are handed over in one call after the loop: two starred cells give one CollectStars
    // with two positions, and none gives no call.
    if (!stars.empty() && m_BoosterController) m_BoosterController->CollectStars(std::move(stars));
}

}  // namespace Quarn
