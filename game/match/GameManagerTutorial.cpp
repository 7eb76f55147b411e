// The game manager's side of the tutorial (taking the steps, the hint for the tray piece, the
// target rectangle) and the debug read-outs the spawner writes.
#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdManager.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/DebugReadouts.h"
#include "game/match/GameManager.h"
#include "game/match/ScoreController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialCaption.h"
#include "game/tutorial/TutorialController.h"

namespace Quarn {

using Vantor::Analytics::AnalyticsHelper;

// ---------------------------------------------------------------- tutorial

bool GameManager::DidShowTutorial() const {
    return m_Tutorial ? m_Tutorial->DidShowTutorial() : PrefsUtils::GetBool(Consts::PREFS_SHOWN_TUTORIAL, false);
}

void GameManager::HandleTutorial() {
    if (PrefsUtils::GetBool(Consts::PREFS_SHOWN_TUTORIAL, false)) return;
    if (m_TutorialStep == 0 && m_Score) m_Score->Reset(true);
    m_CurrentTutorialData = m_Tutorial ? m_Tutorial->GetTutorial() : std::nullopt;
    ++m_TutorialStep;
    if (!m_CurrentTutorialData) {
        EndTutorial();
        return;
    }

    if (m_Board) m_Board->LoadBoardDataByJsonNode(m_CurrentTutorialData->boardData);
    if (m_Spawner) {
        m_Spawner->LoadBlocksByJsonNode(m_CurrentTutorialData->blockData);
        m_Spawner->ShowBlocks();
    }
    m_CheckingElements.clear();
    m_WillBreakElementCoordinates.clear();
    // Each step opens with the buttons off; the hint switches the rotate one on when it is needed.
    if (m_BoosterController) m_BoosterController->DisableAllRotate();

    if (m_Tutorial) {
        UnitRect rect = GetTutorialTargetUnitRect();
        m_Tutorial->Show({rect.x, rect.y, 0}, UnitToPixel(rect.width), UnitToPixel(rect.height));
    }
    Block* middle = SlotBlock(BlockSpawner::kMiddleSlot);
    if (m_TutorialCaption) m_TutorialCaption->Show(TutorialCaptionFor(middle), TutorialCaptionPosition());
    if (middle) ShowTutorialAnimation(*middle);

    if (m_TutorialStep > 1) AnalyticsHelper::LogEvent("comple_tut_" + std::to_string(m_TutorialStep - 1));
    AnalyticsHelper::LogEvent("start_tut_" + std::to_string(m_TutorialStep));
}

void GameManager::EndTutorial() {
    AnalyticsHelper::LogEvent("comple_tut_3");
    if (m_Tutorial) m_Tutorial->Hide();
    if (m_TutorialCaption) m_TutorialCaption->ShowReady(TutorialCaptionPosition());
    PrefsUtils::SetBool(Consts::PREFS_SHOWN_TUTORIAL, true);
    PrefsUtils::Save();
    EndRotateMode();  // turning a tutorial piece does not carry into match 1
    if (m_BoosterController) m_BoosterController->EnableAllRotate();
    LogEventStartMatch();
    Vantor::Ads::AdManager::Instance()->pAllowingBanner = true;
    // Match 1's opening is written once the last step's move is whole, so a kill before the
    // next focus loss cannot bring back a position saved during the tutorial.
    if (m_SaveBeforePlacing) m_SaveWhenPlaced = true;
}

void GameManager::ShowTutorialAnimation(Block& block) {
    if (!m_CurrentTutorialData || !m_Board) return;
    const bool fits = m_Board->CheckIfBlockFitSlots(block, m_CurrentTutorialData->targetPositions);
    if (fits)
        block.Activate();
    else
        block.Deactivate();
    if (!m_Tutorial || !m_Spawner) return;
    const engine::Vec2 slot = m_Spawner->GetTutorialBlockWorldPosition();
    const bool rotating = m_BoosterController && m_BoosterController->enabledRotate();
    if (fits)
        m_Tutorial->AnimateMovingHand({slot.x, slot.y, 0});
    else if (rotating)
        m_Tutorial->AnimatePressingHand({slot.x, slot.y, 0});
    else if (m_BoosterController) {
        // The hand points at the rotate button: it must take the press it asks for, and have a
        // turn to spend, or the player could never leave the step.
        if (m_BoosterController->rotateRemainingCount() <= 0) m_BoosterController->AddOneRotateTurn();
        m_BoosterController->EnableRotateButton();
        m_Tutorial->AnimatePressingHand(m_BoosterController->GetButtonRotatePosition());
    }
}

const char* GameManager::TutorialCaptionFor(const Block* middle) const {
    if (!m_CurrentTutorialData || !m_Board) return TutorialCaption::kDragCaption;
    const std::vector<GridCoordinate>& targets = m_CurrentTutorialData->targetPositions;
    if (middle && !m_Board->CheckIfBlockFitSlots(*middle, targets)) return TutorialCaption::kRotateCaption;
    auto filledOrTarget = [&](int x, int y) {
        const GridElement* e = m_Board->GetElement(x, y);
        return (e && e->IsFilled()) || std::find(targets.begin(), targets.end(), GridCoordinate{x, y}) != targets.end();
    };
    bool row = false, column = false;
    for (GridCoordinate c : targets) {
        bool fullRow = true, fullColumn = true;
        for (int i = 0; i < Board::GRID_NUMBER; ++i) {
            fullRow = fullRow && filledOrTarget(i, c.y);
            fullColumn = fullColumn && filledOrTarget(c.x, i);
        }
        row = row || fullRow;
        column = column || fullColumn;
    }
    return row && column ? TutorialCaption::kRowAndColumnCaption : TutorialCaption::kDragCaption;
}

engine::Vec3 GameManager::TutorialCaptionPosition() const {
    // The board's frame reaches a little past its ten cells; the buttons' discs are 0.78 across.
    const float boardBottom = (m_BoardNode ? m_BoardNode->position().y : 1.05f) - Board::GRID_NUMBER * 0.5f - 0.1f;
    const float buttonsTop = (m_BonusGroup ? m_BonusGroup->position().y : -5.87f) + 0.8f;
    return {0, (boardBottom + buttonsTop) * 0.5f, 0};
}

GameManager::UnitRect GameManager::GetTutorialTargetUnitRect() const {
    if (!m_CurrentTutorialData || !m_Board || m_CurrentTutorialData->targetPositions.empty()) return {0, 0, 0, 0};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (GridCoordinate c : m_CurrentTutorialData->targetPositions) {
        engine::Vec3 centre = m_Board->GetWorldPositionByGridIndex(c.x, c.y);
        minX = std::min(minX, centre.x - 0.5f);
        maxX = std::max(maxX, centre.x + 0.5f);
        minY = std::min(minY, centre.y - 0.5f);
        maxY = std::max(maxY, centre.y + 0.5f);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2, maxX - minX, maxY - minY};
}

float GameManager::UnitToPixel(float unit) const {
    return unit * TutorialController::CanvasUnitsPerWorldUnit(const_cast<GameManager*>(this)->scene().mainCamera());
}

// ---------------------------------------------------------------- debug read-outs

void GameManager::UpdateDebugSpawnedCountText(int spawnedCount) {
    if (m_DebugReadouts) m_DebugReadouts->UpdateDebugSpawnedCountText(spawnedCount);
}

void GameManager::UpdateDebugFitBlockDataText(int blockId, int angle) {
    if (m_DebugReadouts) m_DebugReadouts->UpdateDebugFitBlockDataText(blockId, angle);
}

void GameManager::UpdateDebugGroupIdInBottomBlock(int index, int blockId, int angle, const std::string& groupIds) {
    if (m_DebugReadouts) m_DebugReadouts->UpdateDebugGroupIdInBottomBlock(index, blockId, angle, groupIds);
}

}  // namespace Quarn
