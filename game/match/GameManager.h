// GameManager is the hub of a match: it holds the board, the tray spawner, input, score and
// screens, runs the start-up sequence from launch to the first playable frame, keeps the match
// state machine, saves the match when the app loses focus (the only moment it is written) and
// carries a held tray piece from touch-down to the next playable moment.
//
// One per scene (a Singleton). Every reference is authored: the scene builder (or a test) wires
// them in and they are borrowed; the scene owns the objects. Subsystems that do not exist yet
// (boosters, stars, tutorial, ads, analytics, the lose flow) are steps that do nothing here.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectPool.h"
#include "game/board/Board.h"
#include "game/board/GridElementTypeConfigures.h"
#include "game/foundation/Singleton.h"
#include "game/match/GameState.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace Quarn {

class Block;
class BlockSpawner;
class GridElement;
class GUILoading;
class GUIMenu;
class GUITransition;
class GUIWaitingScreen;
class PlayerInput;
class ScoreController;

class GameManager : public Singleton<GameManager> {
public:
    // The shared bound on the two start-up waits for outside services.
    static constexpr float kLoadingTimeout = 10;
    static constexpr float kWideAspect = 0.5625f;  // 9:16: the layout threshold

    // --- authored references (set by the scene builder) ---
    Board* m_Board = nullptr;
    BlockSpawner* m_Spawner = nullptr;
    PlayerInput* m_Input = nullptr;
    GUILoading* m_Loading = nullptr;
    ScoreController* m_Score = nullptr;
    GUIMenu* m_Menu = nullptr;
    GUIWaitingScreen* m_WaitingScreen = nullptr;
    engine::Camera* m_Camera = nullptr;
    GUITransition* m_Transition = nullptr;
    // Layout nodes placed by the screen's shape before the first frame.
    engine::Node* m_StarProgressBar = nullptr;
    engine::Node* m_Chest = nullptr;
    engine::Node* m_BoardNode = nullptr;
    engine::Node* m_BonusGroup = nullptr;
    engine::Node* m_TrayGroup = nullptr;
    const GridElementTypeConfigures* m_GridElementTypeConfigures = nullptr;
    // The fragment effect used when a whole piece bursts.
    const engine::Prefab* m_BreakingEffectPrefab = nullptr;

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    // --- read access ---
    Board* board() const { return m_Board; }
    BlockSpawner* spawner() const { return m_Spawner; }
    PlayerInput* input() const { return m_Input; }
    ScoreController* scoreController() const { return m_Score; }
    GUIMenu* header() const { return m_Menu; }
    const GridElementTypeConfigures* gridElementTypeConfigures() const { return m_GridElementTypeConfigures; }
    // The colour catalogue in force: the scene's game manager's, else the shipped one. Never
    // creates a manager, so the board and the tray can ask from anywhere.
    static const GridElementTypeConfigures& ColoursInForce(engine::Scene& scene);
    const engine::Prefab* breakingEffectPrefab() const { return m_BreakingEffectPrefab; }
    int placedBlockCount() const { return m_PlacedBlockCount; }
    GameState pState() const { return m_State; }
    TaskState taskState() const { return m_TaskState; }
    ScreenType screenType() const { return m_ScreenType; }
    void SetScreenType(ScreenType type) { m_ScreenType = type; }
    int blockTypeCount() const;
    bool canPlaceBlock() const { return m_CanPlaceBlock; }
    bool placingBlock() const { return m_PlacingBlock; }
    int brokenLines() const { return m_BrokenLines; }
    const std::vector<GridElement*>& checkingElements() const { return m_CheckingElements; }
    const Board::CoordinateSet& willBreakElementCoordinates() const { return m_WillBreakElementCoordinates; }

    // --- piece handling (touch input) ---
    void SelectBlock(int index, engine::Vec3 worldPos);
    void MoveBlock(int index, engine::Vec3 worldPos);
    void UnselectBlock(int index, engine::Vec3 worldPos, bool hasCanceled);
    void MoveBackBlock(int index);
    void MoveBackAllBlocks();
    // The tray fit check: dims the tray pieces that fit nowhere; true when one fits.
    bool CheckAvailableSpaceForBlocks();
    void HighlightCheckingElements(const GridElementTypeData* typeData);
    void UnhighlightCheckingElements();
    std::vector<GridElement*> GetGridCellGotStarByBlock(const Block& block) const;
    void ShakeCamera(int brokenLines);
    void Lose();

    // --- small forwards ---
    void OnPressedPauseButton();
    void ShowPausePopup() { ++m_PausePopupRequests; }  // counted until the pause popup exists
    void ShowWaitingScreen();
    void HideWaitingScreen();
    void ShowLeaderboard();
    void CleanBoard();
    // Booster, chest and rewarded-video entry points: those subsystems come later.
    void SelectBoosterRotate() {}
    void SelectBoosterSwitch() {}
    void SelectBoosterBomb() {}
    void ShowRotateRewardedVideoPopup() {}
    void ShowSwitchRewardedVideoPopup() {}
    void ShowBombRewardedVideoPopup() {}
    void OnChestPressed() {}

    // The requests counted for tests of the pieces and the header.
    int fitCheckRequests() const { return m_FitCheckRequests; }
    int pausePopupRequests() const { return m_PausePopupRequests; }

    // The layout position of each node for a camera of `aspect` (width / height).
    struct Layout {
        engine::Vec3 board, bonusGroup, trayGroup, starProgressBar, chest, header;
    };
    static Layout LayoutFor(float aspect);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine DoStartUp();
    engine::Routine DoPlaceBlock(int index);
    engine::Routine WaitForRemoteFetch();
    void ApplyLayout();
    void SaveMatch();
    void SendBack(Block& block);
    Block* SlotBlock(int index) const;
    void EnableTouch(bool enable);
    // Fills m_CheckingElements with the distinct empty cells under the piece's cells.
    void CollectCheckingElements(const Block& block);
    void HighlightPieceCells(Block& block);
    bool HasStartUpReferences() const;

    ScreenType m_ScreenType = ScreenType::NORMAL;
    std::vector<GridElement*> m_CheckingElements;
    Board::CoordinateSet m_WillBreakElementCoordinates;
    int m_BrokenLines = 0;
    bool m_CanPlaceBlock = false;
    bool m_PlacingBlock = false;
    int m_PlacedBlockCount = 0;
    GameState m_State = GameState::StartUp;
    TaskState m_TaskState = TaskState::Idle;
    bool m_FirebaseReadyToUse = false;
    // Completion flags the start-up routine polls.
    bool m_BoardReady = false;
    bool m_SpawnerReady = false;
    bool m_ProgressDone = false;
    bool m_TransitionDone = false;
    // Flags the placing routine polls.
    bool m_BlockArrived = false;
    bool m_BlockScaled = false;
    int m_FitCheckRequests = 0;
    int m_PausePopupRequests = 0;
};

}  // namespace Quarn
