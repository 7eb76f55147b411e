// GameManager is the hub of a match: it holds the board, the tray spawner, input, score and
// screens, runs the start-up sequence from launch to the first playable frame, keeps the match
// state machine, saves the match when the app loses focus or pauses (a placement under way saves
// the position it started from) and carries a held tray piece from touch-down to the next
// playable moment.
//
// One per scene (a Singleton). Every reference is authored: the scene builder (or a test) wires
// them in once through Wire and they are borrowed; the scene owns the objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/HoldList.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectPool.h"
#include "game/ads/AdHost.h"
#include "game/art/GridElementTypeConfigures.h"
#include "game/board/Board.h"
#include "game/board/PreloadGameType.h"
#include "game/foundation/Singleton.h"
#include "game/match/GameState.h"
#include "game/rules/BlockAngle.h"
#include "game/rules/BoosterType.h"
#include "game/rules/DailyChallenge.h"
#include "game/screens/MatchControls.h"
#include "game/services/PlatformServices.h"
#include "game/tutorial/TutorialData.h"

namespace engine {
class Camera;
class Node;
class Text;
}  // namespace engine

namespace Quarn {

class Block;
class BlockBomb;
class BlockSpawner;
class BombHighlightTargetHandler;
class BoosterController;
class DailyMode;
class DebugReadouts;
class GridElement;
class GUIBoosterPrompt;
class GUIContinue;
class GUIGameOver;
class GUIHighscore;
class GUILeaderboard;
class GUILoading;
class GUIMenu;
class GUIPausePopup;
class GUIRating;
class GUITransition;
class GUIWaitingScreen;
class PlayerInput;
class ScoreController;
class TutorialController;
class TutorialCaption;
class FloatingPoints;

// What the scene builder wires into the game manager: every reference is borrowed, the scene
// owns the objects. Only the board and the spawner are required; a missing other reference
// skips its step.
struct GameManagerWiring {
    Board* m_Board = nullptr;
    BlockSpawner* m_Spawner = nullptr;
    PlayerInput* m_Input = nullptr;
    GUILoading* m_Loading = nullptr;
    TutorialController* m_Tutorial = nullptr;
    TutorialCaption* m_TutorialCaption = nullptr;  // the words under the board for each step
    FloatingPoints* m_FloatingPoints = nullptr;    // the "+N" a drop earned
    ScoreController* m_Score = nullptr;
    GUIMenu* m_Menu = nullptr;
    GUIGameOver* m_GameOver = nullptr;
    GUIContinue* m_Continue = nullptr;
    GUIBoosterPrompt* m_BoosterPrompt = nullptr;  // a dead end's way on with a switch or a bomb
    GUIRating* m_Rating = nullptr;
    GUIWaitingScreen* m_WaitingScreen = nullptr;
    GUIHighscore* m_Highscore = nullptr;
    GUIPausePopup* m_PausePopup = nullptr;
    GUILeaderboard* m_Leaderboard = nullptr;  // opened by both Leaderboard buttons
    engine::Camera* m_Camera = nullptr;
    GUITransition* m_Transition = nullptr;
    // Layout nodes placed by the screen's shape before the first frame.
    engine::Node* m_StarProgressBar = nullptr;
    engine::Node* m_Chest = nullptr;
    engine::Node* m_BoardNode = nullptr;
    engine::Node* m_BonusGroup = nullptr;
    engine::Node* m_TrayGroup = nullptr;
    BoosterController* m_BoosterController = nullptr;
    BombHighlightTargetHandler* m_BombHighlightTargetHandler = nullptr;
    const GridElementTypeConfigures* m_GridElementTypeConfigures = nullptr;
    // The fragment effect used when a whole piece bursts.
    const engine::Prefab* m_BreakingEffectPrefab = nullptr;
    // The read-outs, present only in a debug run.
    DebugReadouts* m_DebugReadouts = nullptr;
};

// The wiring is a private base: the match code names its references as its own members, and
// nothing outside writes them but through Wire.
class GameManager : public Singleton<GameManager>,
                    public Vantor::Ads::AdHost,
                    public MatchControls,
                    private GameManagerWiring {
public:
    // The shared bound on the two start-up waits for outside services.
    static constexpr float kLoadingTimeout = 10;
    static constexpr float kWideAspect = 0.5625f;  // 9:16: the layout threshold
    // Real seconds after start before the analytics queued so far are sent.
    static constexpr float kQueuedAnalyticsDelay = 10;

    // The scene's references, given once by the scene builder (or a test) before the first
    // frame; a second wiring is refused. Without a board and a spawner the match never starts.
    using Wiring = GameManagerWiring;
    void Wire(const Wiring& wiring);
    const Wiring& wiring() const { return *this; }

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    // A resized window lays the scene out again for its new shape.
    void OnScreenResize() override { ApplyLayout(); }
    void OnApplicationPause(bool paused) override;

    // --- read access ---
    Board* board() const { return m_Board; }
    BlockSpawner* spawner() const { return m_Spawner; }
    PlayerInput* input() const { return m_Input; }
    ScoreController* scoreController() const { return m_Score; }
    GUIMenu* header() const { return m_Menu; }
    GUIGameOver* guiGameOver() const { return m_GameOver; }
    BoosterController* pBoosterController() const { return m_BoosterController; }
    TutorialController* tutorial() const { return m_Tutorial; }
    TutorialCaption* tutorialCaption() const { return m_TutorialCaption; }
    FloatingPoints* floatingPoints() const { return m_FloatingPoints; }
    const GridElementTypeConfigures* gridElementTypeConfigures() const { return m_GridElementTypeConfigures; }
    // The colour catalogue in force: the scene's game manager's, else the shipped one. Never
    // creates a manager, so the board and the tray can ask from anywhere.
    static const GridElementTypeConfigures& ColoursInForce(engine::Scene& scene);
    const engine::Prefab* breakingEffectPrefab() const { return m_BreakingEffectPrefab; }
    int placedBlockCount() const { return m_PlacedBlockCount; }
    GameState pState() const { return m_State; }
    TaskState taskState() const { return m_TaskState; }
    // Why the app may lose focus next: the newest live hold's reason, NORMAL with none.
    ScreenType screenType() const { return m_ScreenTypes.value(); }
    // Holds the screen type at `type` for `reason` until the token goes.
    [[nodiscard]] engine::HoldToken SetScreenType(ScreenType type, std::string reason) {
        return m_ScreenTypes.Take(std::move(reason), type);
    }
    // The app is back: every reason it may have left for is over.
    void EndScreenTypeHolds() { m_ScreenTypes.ReleaseAll(); }
    // An ad drawn in the game is over: the ad reasons end, any other stands.
    void EndAdScreenTypeHolds();
    const engine::HoldList<ScreenType>& screenTypeHolds() const { return m_ScreenTypes; }

    // --- what the ad layer asks of the match (GameManagerAdHost.cpp) ---
    bool AdHostStartingUp() const override;
    bool AdHostDidShowTutorial() const override;
    ScreenType AdHostScreenType() const override;
    [[nodiscard]] engine::HoldToken AdHostHoldScreenType(ScreenType type, std::string reason) override;
    void AdHostEndScreenTypeHolds() override;
    void AdHostEndAdScreenTypeHolds() override;
    bool AdHostLive() const override;

    // --- what the screens ask of the match (GameManagerScreenHost.cpp) ---
    [[nodiscard]] engine::HoldToken ScreenHostHoldScreenType(ScreenType type, std::string reason) override;
    void ScreenHostEnableBoardTouch(bool enable) override;
    bool MatchInPlay() const override;
    void MatchShowPausePopup() override;
    void MatchReplay(PreloadGameType preloadGameType) override;
    void MatchReplayAfterGameOver() override;
    void MatchShowLeaderboard() override;
    void MatchShowRating(int type) override;

    int blockTypeCount() const;
    bool canPlaceBlock() const { return m_CanPlaceBlock; }
    bool placingBlock() const { return m_PlacingBlock; }
    int brokenLines() const { return m_BrokenLines; }
    const std::vector<GridElement*>& checkingElements() const { return m_CheckingElements; }
    const Board::CoordinateSet& willBreakElementCoordinates() const { return m_WillBreakElementCoordinates; }
    bool firebaseReadyToUse() const { return m_FirebaseReadyToUse; }
    const std::optional<TutorialData>& currentTutorialData() const { return m_CurrentTutorialData; }
    int tutorialStep() const { return m_TutorialStep; }
    float currentMatchPlayedDuration() const { return m_CurrentMatchPlayedDuration; }
    // Nothing in the tray fits and a switch or a bomb is held: the player may use it or decline.
    bool offeringBoosters() const { return m_OfferingBoosters; }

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

    // --- losing and replaying ---
    // The match is over: the lose routine starts on the next frame.
    void Lose();
    // A new match from the pause popup, wiping the board (a preset board for the video kinds).
    // Does nothing while such a replay runs.
    void Replay(PreloadGameType preloadGameType);
    // A new match from the game-over screen.
    void ReplayAfterGameOver();

    // --- tutorial ---
    bool DidShowTutorial() const;
    // Takes the next tutorial step, or ends the tutorial when none is left.
    void HandleTutorial();
    // Shows the hint for `block`: the piece dimmed unless it fits the step's target.
    void ShowTutorialAnimation(Block& block);
    struct UnitRect {
        float x, y, width, height;  // centre and size, world units
    };
    UnitRect GetTutorialTargetUnitRect() const;
    // World units to the units of a 720-wide canvas.
    float UnitToPixel(float unit) const;

    // --- match events and play time ---
    void LogEventSpecialEvents();
    bool IsFirstTimeOpen() const;
    void LogEventStartMatch();
    void LogEventEndMatch();
    void SaveCurrentMatchPlayedDuration();
    void LoadCurrentMatchPlayedDuration();
    void ResetCurrentMatchPlayedDuration();
    // The platform services check; `resultCode` is the platform's answer (0: available).
    bool IsPlayServicesAvailable(int& resultCode);

    // --- small forwards ---
    void OnPressedPauseButton();
    void ShowPausePopup();
    void ShowRating(int type);
    void ShowWaitingScreen();
    void HideWaitingScreen();
    // Opens the leaderboard screen; the screen type is LEADERBOARD until it closes.
    void ShowLeaderboard();
    void CleanBoard();

    // --- boosters (the buttons' taps, the offer's rewards, the chest) ---
    // Toggles rotate mode; a piece turned since the last checkpoint spends one rotate.
    void SelectBoosterRotate();
    // After a placement: a piece placed at another angle than its checkpoint's spends one rotate.
    void ConfirmPlacedRotatedBlock(int blockIndex, BlockAngle angle);
    // Spends a switch, if one is left, on a tray of three single cells.
    void SelectBoosterSwitch();
    // Arms the bomb (free, if one is left) or disarms it; arming waits for a placement to end.
    void SelectBoosterBomb();
    void ShowRotateRewardedVideoPopup();
    void ShowSwitchRewardedVideoPopup();
    void ShowBombRewardedVideoPopup();
    void RewardRotateByWatchingVideo();
    void RewardSwitchByWatchingVideo();
    void RewardBombByWatchingVideo();
    void OnChestPressed();
    // The armed bomb held over the board: the frame follows the square it would blast.
    void HandleMovingBomb(BlockBomb& bomb, engine::Vec3 worldPos);
    // The armed bomb let go: a blast on the board (one bomb spent), else back to its slot.
    void HandlePlacedBomb();
    const std::vector<GridElement*>& affectedElementsByBomb() const { return m_AffectedElementsByBomb; }

    // --- the daily challenge (GameManagerDaily.cpp) ---
    // Plays `day`'s challenge (today or an earlier day of this month) in place of the endless
    // match, which is kept aside; false (logged) when it cannot start now or that day is not
    // playable. Today's first finished attempt is the day's result, any other practice. A
    // watched daily (a replay played back) may be of any day and is always practice.
    bool PlayDaily(CalendarDay day, bool watch = false);
    // Back to the endless match as it was kept; does nothing outside a daily.
    bool LeaveDaily();
    DailyMode& daily();
    const DailyMode* dailyMode() const { return m_Daily.get(); }

    // --- debug read-outs (passed on to m_DebugReadouts) ---
    void UpdateDebugSpawnedCountText(int spawnedCount);
    void UpdateDebugFitBlockDataText(int blockId, int angle);
    void UpdateDebugGroupIdInBottomBlock(int index, int blockId, int angle, const std::string& groupIds);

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
    // Start-up: screens, the outside services' wait, the match built, the reveal.
    engine::Routine DoStartUp();
    void ConfigureScreens();
    // The loading bar shown; remote configuration, ads and the app-open ad, bounded by a timeout.
    engine::Routine WaitForServices();
    // Tray, input, score, tutorial and the saved match on the built board; true when this deal
    // begins a new match.
    bool BuildMatch();
    // The loading bar full, the app-open ad, the transition, then the match with touch on.
    engine::Routine RevealMatch();
    // A placement: land, fill, clear, refill.
    engine::Routine DoPlaceBlock(int index);
    // What one placement carries from step to step.
    struct PlacedMove {
        int index = 0;
        Block* block = nullptr;  // back in the pool once the board is filled
        const GridElementTypeData* colour = nullptr;
        std::vector<GridElement*> cells, starCells;
        engine::Vec3 target{};  // where the piece lands
        int earnedStars = 0;
        int angle = 0;           // the piece's angle in degrees, for the daily's replay
        GridCoordinate cell0{};  // the board cell under the piece's cell 0
    };
    // The piece leaves the tray: shadow off, touch off, its sound, score and landing point.
    PlacedMove LiftBlock(int index);
    void FillBoard(const PlacedMove& move);
    // Breaks the marked lines; returns the stars they held.
    int ClearLines(const PlacedMove& move);
    // A clean slate, a fresh tray when it is empty, the next tutorial step.
    void RefillTray();
    // The stars are earned and a save held back by the move is written.
    void CommitMove(const PlacedMove& move);
    // Nothing in the tray fits: with a switch or a bomb held, the player is offered it first;
    // else (or declined) the dead end.
    engine::Routine DoContinueOrLose();
    // The dead end: the continue offer when a video can buy one, else the loss.
    engine::Routine DoDeadEnd();
    // Waits, a frame at a time, for the way on to be taken (play goes on), declined or used up
    // (the dead end); it steps aside while the bomb is armed or the switch deals.
    engine::Routine DoOfferBoosters();
    bool HoldsBoosterWayOn() const;
    // Some tray piece fits the board as it is turned now.
    bool TrayFitsSomewhere() const;
    // The prompt and the buttons' hint, on or off; the prompt names what is held now.
    void ShowBoosterOffer(bool show);
    void LoseGame();
    engine::Routine DoLoseGame();
    engine::Routine DoReplay(PreloadGameType preloadGameType);
    engine::Routine DoReplayAfterGameOver();
    // Touch on, a fresh tray, and the start of the next match: how both replays end.
    void BeginNewMatch();
    engine::Routine WaitForRemoteFetch();
    engine::Routine WaitForQueuedAnalytics();
    void InitFirebase();
    void ApplyLayout();
    // The saved form of a position: board and tray texts and the score.
    struct SavedPosition {
        std::string board, blocks;
        int32_t score = 0;
    };
    SavedPosition CurrentPosition() const;
    void SaveMatch();
    void SendBack(Block& block);
    Block* SlotBlock(int index) const;
    void EnableTouch(bool enable);
    // Fills m_CheckingElements with the distinct empty cells under the piece's cells.
    void CollectCheckingElements(const Block& block);
    void HighlightPieceCells(Block& block);
    bool HasStartUpReferences() const;
    // Names, once, the required references a start-up waits for.
    void ReportMissingStartUpReferences();
    // The held piece covers exactly the current tutorial step's target cells.
    bool IsTutorialTarget() const;
    // The step's caption, read from what it asks: a turn when the middle piece does not fit its
    // cells as dealt, two lines at once when its cells complete a row and a column, else the drop.
    const char* TutorialCaptionFor(const Block* middle) const;
    // Between the board and the booster buttons, where the caption goes.
    engine::Vec3 TutorialCaptionPosition() const;
    // The click, then the offer of a video for one booster of `type`.
    void ShowRewardedVideoPopup(BoosterType type);
    // The armed bomb's side of the three touch entry points (slot 1 only).
    void SelectBomb(engine::Vec3 worldPos);
    void MoveBomb(engine::Vec3 worldPos);
    void UnselectBomb(bool hasCanceled);
    // The bomb back to its slot, still armed, its frame and lit cells gone.
    void ReturnBomb(BlockBomb& bomb);
    bool BombArmed() const;
    // A replay starts with nothing armed.
    void DisarmBomb();
    // The bomb goes off over `target`: the camera shakes, harder when cells break; the cells in
    // its square break and their stars fly to the bar.
    void Blast(BlockBomb& bomb, const GridElement& target);
    // The last step is done: the tutorial is stored as shown and match 1 begins.
    void EndTutorial();
    // Rotate mode off in the controller and the tray, nothing spent (a tutorial's end, a replay).
    void EndRotateMode();
    // The daily's side of the match's steps (GameManagerDaily.cpp).
    engine::Routine DoSwitchToDaily();
    engine::Routine DoSwitchToEndless();
    void ResumeDailyAtStartUp();
    void RecordDailyMove(const PlacedMove& move, bool trayDealt);
    void ShowBoostersOff(bool off);
    bool InDaily() const;

    bool m_Wired = false;
    bool m_ReportedMissingReferences = false;
    engine::HoldList<ScreenType> m_ScreenTypes{ScreenType::NORMAL};
    engine::HoldToken m_LeaderboardHold;
    std::vector<GridElement*> m_CheckingElements;
    Board::CoordinateSet m_WillBreakElementCoordinates;
    int m_BrokenLines = 0;
    bool m_CanPlaceBlock = false;
    bool m_PlacingBlock = false;
    int m_PlacedBlockCount = 0;
    GameState m_State = GameState::StartUp;
    TaskState m_TaskState = TaskState::Idle;
    bool m_FirebaseReadyToUse = false;
    std::vector<GridElement*> m_AffectedElementsByBomb;
    std::optional<TutorialData> m_CurrentTutorialData;
    int m_TutorialStep = 0;
    float m_CurrentMatchPlayedDuration = 0;
    float m_StartCurrentMatchTime = 0;
    CallbackGuard m_Guard;  // for answers of the outside services
    int m_FitCheckRequests = 0;
    int m_PausePopupRequests = 0;
    // The position a placement under way started from: what a save writes until it is whole.
    std::optional<SavedPosition> m_SaveBeforePlacing;
    // A save came during a placement: save again once the placement is whole.
    bool m_SaveWhenPlaced = false;
    bool m_OfferingBoosters = false;
    bool m_BoostersDeclined = false;
    // What the prompt shows now: whether it is up, and the switch and bomb it names.
    bool m_BoosterOfferShown = false, m_OfferedSwitch = false, m_OfferedBomb = false;
    std::shared_ptr<DailyMode> m_Daily;  // made on first use
};

}  // namespace Quarn
