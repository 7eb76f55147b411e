// The game manager's handling of a held tray piece: the cells it would fill, the lines it would
// clear, the refusal that sends it back and the placing routine.
#include <algorithm>
#include <utility>

#include "engine/routine/Completion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdManager.h"
#include "game/board/Block.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/foundation/HapticFeedback.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/FloatingPoints.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/rules/PlacementScore.h"
#include "game/screens/GUIBoosterPrompt.h"
#include "game/screens/GUIContinue.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialController.h"

namespace Quarn {

using engine::Completion;
using engine::Seconds;

namespace {
// After a placement: the breaking lines play out, then a short settle before the next drag.
constexpr float kBreakWait = 0.2f;
constexpr float kSettleWait = 0.1f;
}  // namespace

Block* GameManager::SlotBlock(int index) const { return m_Spawner ? m_Spawner->GetBlock(index) : nullptr; }

void GameManager::SelectBlock(int index, engine::Vec3 worldPos) {
    if (BombArmed()) {
        if (index == BlockSpawner::kMiddleSlot) SelectBomb(worldPos);
        return;
    }
    Block* block = SlotBlock(index);
    if (!block) return;
    SoundManager::Instance()->PlayChooseBlock();
    block->HandleSelected(worldPos);
    if (m_CurrentTutorialData && m_Tutorial) m_Tutorial->HideHand();
    m_Spawner->HandleSelectedBlock();
}

void GameManager::MoveBlock(int index, engine::Vec3 worldPos) {
    if (BombArmed()) {
        if (index == BlockSpawner::kMiddleSlot) MoveBomb(worldPos);
        return;
    }
    Block* block = SlotBlock(index);
    if (!block || !m_Board) return;
    block->HandleMoving(worldPos);
    HighlightPieceCells(*block);
    if (m_PlacingBlock) return;

    m_Board->UnhighlightAllElements();
    m_CheckingElements.clear();
    m_WillBreakElementCoordinates.clear();
    CollectCheckingElements(*block);
    if (m_CheckingElements.size() != block->elementTransforms().size()) {
        m_CanPlaceBlock = false;
        return;
    }
    HighlightCheckingElements(block->typeData());
    if (m_CurrentTutorialData && !IsTutorialTarget()) {
        m_CanPlaceBlock = false;  // the shadow stays: it shows the spot is not the one asked for
        return;
    }
    const Board::CoordinateSet& breaking =
        m_Board->HandleBreakingElements(m_CheckingElements, block->typeData(), m_BrokenLines);
    for (GridCoordinate c : breaking) m_WillBreakElementCoordinates.insert(c);
    m_CanPlaceBlock = true;
}

bool GameManager::IsTutorialTarget() const {
    const auto& targets = m_CurrentTutorialData->targetPositions;
    if (m_CheckingElements.size() != targets.size()) return false;
    for (const GridElement* e : m_CheckingElements)
        if (std::find(targets.begin(), targets.end(), e->coordinate) == targets.end()) return false;
    return true;
}

void GameManager::HighlightPieceCells(Block& block) {
    // Uses the set from the previous frame: the cells that would clear light up one frame late.
    block.Highlight(false);
    const auto& cells = block.elementTransforms();
    for (size_t i = 0; i < cells.size(); ++i) {
        GridElement* element = nullptr;
        bool lit = m_Board->TryGetElementByWorldPosition(cells[i]->position(), element) &&
                   m_WillBreakElementCoordinates.contains(element->coordinate);
        block.HighlightSingle(int(i), lit);
    }
}

void GameManager::CollectCheckingElements(const Block& block) {
    for (engine::Node* cell : block.elementTransforms()) {
        GridElement* element = nullptr;
        if (!m_Board->TryGetElementByWorldPosition(cell->position(), element)) continue;
        if (std::find(m_CheckingElements.begin(), m_CheckingElements.end(), element) != m_CheckingElements.end())
            continue;
        if (!element->IsFilled()) m_CheckingElements.push_back(element);
    }
}

void GameManager::UnselectBlock(int index, engine::Vec3 /*worldPos*/, bool hasCanceled) {
    if (BombArmed()) {
        if (index == BlockSpawner::kMiddleSlot) UnselectBomb(hasCanceled);
        return;
    }
    Block* block = SlotBlock(index);
    if (!block) return;
    block->HandleRelease();
    if (!m_CanPlaceBlock || m_PlacingBlock || hasCanceled || m_CheckingElements.empty()) {
        SoundManager::Instance()->PlayPlacedFailed();
        UnhighlightCheckingElements();
        SendBack(*block);
        m_CheckingElements.clear();
        m_BrokenLines = 0;
        if (m_CurrentTutorialData) ShowTutorialAnimation(*block);
        return;
    }
    ++m_PlacedBlockCount;
    m_CanPlaceBlock = false;
    m_PlacingBlock = true;
    StartRoutine(DoPlaceBlock(index));
    if (m_CurrentTutorialData && m_Tutorial) m_Tutorial->Hide();
}

void GameManager::MoveBackBlock(int index) {
    // The tray stays hidden under an armed bomb: only the bomb goes back.
    if (BombArmed()) {
        BlockBomb* bomb = m_Spawner->GetBlockBomb();
        if (index == BlockSpawner::kMiddleSlot && bomb) ReturnBomb(*bomb);
        return;
    }
    Block* block = SlotBlock(index);
    if (!block) return;
    UnhighlightCheckingElements();
    SendBack(*block);
    m_CheckingElements.clear();
    m_BrokenLines = 0;
}

void GameManager::MoveBackAllBlocks() {
    for (int i = 0; i < BlockSpawner::kSlotCount; ++i) MoveBackBlock(i);
}

void GameManager::SendBack(Block& block) { block.MoveBack(); }

void GameManager::HighlightCheckingElements(const GridElementTypeData* typeData) {
    for (GridElement* e : m_CheckingElements) e->Highlight(typeData);
}

void GameManager::UnhighlightCheckingElements() {
    for (GridElement* e : m_CheckingElements) e->Unhighlight();
}

std::vector<GridElement*> GameManager::GetGridCellGotStarByBlock(const Block& block) const {
    std::vector<GridElement*> cells;
    if (!m_Board) return cells;
    for (engine::Vec3 pos : block.starWorldPositions()) {
        GridElement* element = nullptr;
        if (m_Board->TryGetElementByWorldPosition(pos, element)) cells.push_back(element);
    }
    return cells;
}

bool GameManager::CheckAvailableSpaceForBlocks() {
    ++m_FitCheckRequests;
    if (!m_Spawner || !m_Board) return false;
    bool anyFits = false;
    for (int i = 0; i < BlockSpawner::kSlotCount; ++i) {
        Block* block = m_Spawner->GetBlock(i);
        if (!block) continue;
        const bool fits = m_Board->CheckIfAvailableForBlock(block->relativeGridCoordinates());
        anyFits = anyFits || fits;
        // During a tutorial step a piece is lit only when it fits where the step asks for it.
        const bool lit = m_CurrentTutorialData
                             ? m_Board->CheckIfBlockFitSlots(*block, m_CurrentTutorialData->targetPositions)
                             : fits;
        if (lit)
            block->Activate();
        else
            block->Deactivate();
    }
    return anyFits;
}

engine::Routine GameManager::DoPlaceBlock(int index) {
    PlacedMove move = LiftBlock(index);

    // Land: the piece glides onto its cells and settles to full size.
    Completion<> arrived;
    move.block->PlaceBlock(move.target, arrived.callback());
    co_await arrived;
    Completion<> settled;
    move.block->ScaleWithChildren(1, 1, 0.1f, settled.callback());
    co_await settled;

    FillBoard(move);

    // Clear: no line, a short pause; lines break and their stars fly to the bar.
    if (m_WillBreakElementCoordinates.empty()) {
        co_await Seconds(kSettleWait);
    } else {
        move.earnedStars = ClearLines(move);
        co_await Seconds(kBreakWait);
        co_await Seconds(kSettleWait);
    }

    const bool trayDealt = !m_Spawner->AnyBlockLeft();
    RefillTray();
    CommitMove(move);
    RecordDailyMove(move, trayDealt);

    // Play goes on while a piece fits.
    if (CheckAvailableSpaceForBlocks()) {
        m_PlacingBlock = false;
        co_return;
    }
    co_await DoContinueOrLose();
}

GameManager::PlacedMove GameManager::LiftBlock(int index) {
    PlacedMove move;
    move.index = index;
    move.block = m_Spawner->GetBlock(index);
    Block* block = move.block;
    // Until the piece is on the board and the tray refilled, a save writes the position before it.
    m_SaveBeforePlacing = CurrentPosition();
    m_Spawner->RemoveBlock(index);
    move.colour = block->typeData();
    move.angle = Degrees(block->blockAngle());

    // The shadow goes; the move keeps the cells the piece fills and those its stars land on.
    move.cells = m_CheckingElements;
    m_CheckingElements.clear();
    for (GridElement* e : move.cells) e->Unhighlight();
    move.starCells = GetGridCellGotStarByBlock(*block);
    if (!move.cells.empty()) move.cell0 = move.cells.front()->coordinate;

    // Touch off; the drop's sound and its whole score.
    EnableTouch(false);
    if (!m_WillBreakElementCoordinates.empty())
        SoundManager::Instance()->PlayBreakSingleBlock();
    else
        SoundManager::Instance()->PlayPlacedBlock();
    const int points = PlacementScore(int(block->elementTransforms().size()), m_BrokenLines);
    if (m_Score) m_Score->AddScore(points);

    // Its first cell lands on the centre of its board cell.
    move.target = move.cells.front()->node().position() - block->elementTransforms().front()->position() +
                  block->node().position();
    if (m_FloatingPoints) m_FloatingPoints->Show(points, move.target);
    return move;
}

void GameManager::FillBoard(const PlacedMove& move) {
    // The board takes the piece; touch comes back; the piece returns to the pool.
    for (GridElement* e : move.cells) {
        bool star = std::find(move.starCells.begin(), move.starCells.end(), e) != move.starCells.end();
        e->FillWithData(move.colour, star, m_WillBreakElementCoordinates.contains(e->coordinate));
    }

    HapticFeedback::Play(scene(), HapticFeedback::kPlacePulse);
    EnableTouch(true);
    Block* block = move.block;
    if (m_BoosterController) m_BoosterController->ConfirmPlacedRotatedBlock(move.index, block->blockAngle());
    block->Reset();
    scene().pool().Despawn(&block->sceneObject());
}

int GameManager::ClearLines(const PlacedMove& move) {
    // Praise, shake, break the lines, fly their stars to the bar.
    if (m_Score) m_Score->AddHighlightText(m_BrokenLines, move.target);
    ShakeCamera(m_BrokenLines);
    HapticFeedback::Play(scene(), HapticFeedback::kClearPulse);
    std::vector<engine::Vec3> stars;
    stars.reserve(3);
    for (GridCoordinate c : m_WillBreakElementCoordinates) {
        GridElement* e = m_Board->GetElement(c.x, c.y);
        if (!e) continue;
        if (e->containStar()) stars.push_back(e->node().position());
        e->Break(move.colour, m_BrokenLines);
    }
    const int earnedStars = int(stars.size());
    if (!stars.empty() && m_BoosterController) m_BoosterController->FlyStars(std::move(stars));
    return earnedStars;
}

void GameManager::RefillTray() {
    // A clean slate for the next drag; an empty tray refills; the next tutorial step.
    m_WillBreakElementCoordinates.clear();
    m_BrokenLines = 0;
    m_Board->ResetBreakingOrderForAllElements();
    const int tutorialStepsLeft = m_Tutorial ? m_Tutorial->pTutorialQueueCount() : 0;
    if (tutorialStepsLeft <= 0 && !m_Spawner->AnyBlockLeft()) {
        m_Spawner->SpawnAllBlocks();
        m_Spawner->ShowBlocks();
    }
    HandleTutorial();
}

void GameManager::CommitMove(const PlacedMove& move) {
    // The move is whole: its stars are the player's now (a save during the move wrote the
    // position before it, so the stars before them too), and a save asked for while it ran now
    // writes where it led.
    if (move.earnedStars > 0 && m_BoosterController) m_BoosterController->EarnStars(move.earnedStars);
    m_SaveBeforePlacing.reset();
    if (std::exchange(m_SaveWhenPlaced, false) && m_State == GameState::Playing) SaveMatch();
}

engine::Routine GameManager::DoContinueOrLose() {
    // A legal way on is no dead end: the switch and the bomb light up, with a prompt to decline.
    if (HoldsBoosterWayOn()) {
        m_OfferingBoosters = true;
        m_BoostersDeclined = false;
        m_PlacingBlock = false;  // the bomb is armed and dropped only between placements
        EnableTouch(true);
        StartRoutine(DoOfferBoosters());
        co_return;
    }
    co_await DoDeadEnd();
}

bool GameManager::HoldsBoosterWayOn() const {
    return !InDaily() && m_BoosterController && m_BoosterController->initialized() &&
           (m_BoosterController->IsAvailableSwitchTurn() || m_BoosterController->IsAvailableBombTurn());
}

bool GameManager::TrayFitsSomewhere() const {
    if (!m_Spawner || !m_Board) return false;
    for (int i = 0; i < BlockSpawner::kSlotCount; ++i)
        if (const Block* block = m_Spawner->GetBlock(i))
            if (m_Board->CheckIfAvailableForBlock(block->relativeGridCoordinates())) return true;
    return false;
}

engine::Routine GameManager::DoOfferBoosters() {
    while (true) {
        // A replay took the match away.
        if (m_State != GameState::Playing) break;
        // The bomb is out, or the switch's tray is on its way: the prompt steps aside.
        const bool atWork = BombArmed() || !m_Spawner->AnyBlockLeft();
        if (!atWork && TrayFitsSomewhere()) break;
        if (m_BoostersDeclined || (!atWork && !HoldsBoosterWayOn())) {
            ShowBoosterOffer(false);
            m_OfferingBoosters = false;
            m_PlacingBlock = true;
            co_await DoDeadEnd();
            co_return;
        }
        ShowBoosterOffer(!atWork);
        co_await engine::NextFrame();
    }
    // Play goes on (or a new match begins): the pieces light as they fit.
    ShowBoosterOffer(false);
    m_OfferingBoosters = false;
    if (m_State == GameState::Playing) CheckAvailableSpaceForBlocks();
}

void GameManager::ShowBoosterOffer(bool show) {
    if (!m_BoosterController) return;
    const bool withSwitch = show && m_BoosterController->IsAvailableSwitchTurn();
    const bool withBomb = show && m_BoosterController->IsAvailableBombTurn();
    if (show == m_BoosterOfferShown && withSwitch == m_OfferedSwitch && withBomb == m_OfferedBomb) return;
    m_BoosterOfferShown = show;
    m_OfferedSwitch = withSwitch;
    m_OfferedBomb = withBomb;
    m_BoosterController->HintWayOn(show);
    if (!m_BoosterPrompt) return;
    if (show)
        m_BoosterPrompt->Show(withSwitch, withBomb, [this] { m_BoostersDeclined = true; });
    else
        m_BoosterPrompt->Hide();
}

engine::Routine GameManager::DoDeadEnd() {
    LogEventEndMatch();
    // A watched video buys three single star cells; without a video, or declined, the match is
    // lost. A daily has no continue.
    if (!InDaily() && PrefsUtils::GetBool(Consts::PREFS_ENABLE_CONTINUE_POPUP, true) && m_Continue &&
        Vantor::Ads::AdManager::Instance()->IsRewardedVideoLoaded()) {
        EnableTouch(false);
        Completion<bool> answer;
        m_Continue->Show(m_Score ? m_Score->currentScore() : 0, answer.callback());
        if (co_await answer) {
            m_Spawner->SpawnAndShow3SingleBlocksWithStar();
            m_PlacingBlock = false;
            EnableTouch(true);
            co_return;
        }
    }
    Lose();
    EnableTouch(false);
}

}  // namespace Quarn
