#include "game/match/GameManager.h"

#include "game/match/DailyMode.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/render/Camera.h"
#include "engine/routine/Completion.h"
#include "engine/routine/Deadline.h"
#include "engine/routine/TimeLimitWait.h"
#include "engine/routine/WhenAllWait.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "game/ads/AdManager.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/GridElement.h"
#include "game/boosters/BombHighlightTargetHandler.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Motion.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUILoading.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUITransition.h"
#include "game/screens/GUIWaitingScreen.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/RemoteConfigure.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialController.h"

namespace Quarn {

using engine::Completion;
using engine::Deadline;
using engine::NextFrame;
using engine::Seconds;
using engine::Until;
using engine::WhenAll;
using engine::WithTimeLimit;

using Vantor::Ads::AdManager;
using Vantor::Analytics::AnalyticsHelper;

namespace {
// Time for the app-open ad to come up before the banner and the transition.
constexpr float kAppOpenAdWait = 0.5f;

// The ad manager may go while start-up waits (its scene object destroyed): then there are no
// ads to wait for or to show, and nothing is read through a pointer to it.
AdManager* LiveAds() { return AdManager::s_InstanceExists() ? AdManager::Instance() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // The base hook may have rejected this object as a duplicate. It must stop here, or its
    // routines would fetch and log a second time.
    if (sceneObject().destroyPending()) return;
    m_State = GameState::StartUp;
    m_TaskState = TaskState::Idle;
    m_AffectedElementsByBomb.reserve(25);
    scene().time().SetTargetFrameRate(60);
    // The window keeps the size the player gave it: no forced resolution on the desktop.
    StartRoutine(WaitForRemoteFetch());
    // Both routines start before Firebase has been asked for; they sleep until InitFirebase sets
    // m_FirebaseReadyToUse.
    StartRoutine(WaitForQueuedAnalytics());
    AnalyticsHelper::Init();
}

void GameManager::Start() {
    LogEventSpecialEvents();
    int resultCode = 0;
    if (IsPlayServicesAvailable(resultCode)) InitFirebase();
    ApplyLayout();
}

bool GameManager::IsPlayServicesAvailable(int& resultCode) {
    try {
        resultCode = Services().PlayServicesResultCode();
    } catch (const std::exception& e) {
        Logger::d({"IsPlayServiceAvailable Exception: ", e.what()});
        // An exception counts as unavailable: InitFirebase is skipped and the game starts without
        // it.
        return false;
    }
    Logger::d({"Is Play Service Available: ", resultCode});
    return resultCode == 0;
}

void GameManager::InitFirebase() {
    // The answer may come later and the callback captures this, so it goes through m_Guard, which
    // ReleaseMembers revokes.
    Services().CheckDependencies(m_Guard.Wrap([this](DependencyStatus status) {
        if (status != DependencyStatus::Available) {
            Logger::e(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
            return;
        }
        // Two flags for two readers: the member wakes the waiting routines of this manager, the
        // static one tells AnalyticsHelper.
        m_FirebaseReadyToUse = true;
        AnalyticsHelper::firebaseReadyToUse = true;
        Logger::d("Firebase is ready to use");
    }));
}

void GameManager::Update() {
    if (m_TaskState == TaskState::Running) return;
    if (m_State == GameState::StartUp) {
        if (!HasStartUpReferences()) {
            ReportMissingStartUpReferences();
            return;
        }
        m_TaskState = TaskState::Running;
        StartRoutine(DoStartUp());
    } else if (m_State == GameState::Lose) {
        LoseGame();
    }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    Logger::d("[GameManager] Focus: " + std::string(hasFocus ? "true" : "false") + " State: " + GameStateName(m_State));
    if (m_State != GameState::Playing) {
        // An app in the background may be ended at any time: keep what is written so far.
        if (!hasFocus) PrefsUtils::Save();
        return;
    }
    if (!hasFocus) {
        SaveMatch();
        return;
    }
    MoveBackAllBlocks();
    EnableTouch(true);
}

void GameManager::OnApplicationPause(bool paused) {
    Logger::d("[GameManager] Pause: " + std::string(paused ? "true" : "false") + " State: " + GameStateName(m_State));
    if (!paused) return;
    if (m_State == GameState::Playing)
        SaveMatch();
    else
        PrefsUtils::Save();
}

GameManager::SavedPosition GameManager::CurrentPosition() const {
    return {m_Board ? m_Board->GetBoardData() : std::string(),
            m_Spawner ? m_Spawner->GetSavedBlocksData() : std::string(), m_Score ? m_Score->currentScore() : 0};
}

void GameManager::SaveMatch() {
    // Half a move is no position: during a placement the one it started from is written.
    if (m_SaveBeforePlacing) m_SaveWhenPlaced = true;
    const SavedPosition position = m_SaveBeforePlacing ? *m_SaveBeforePlacing : CurrentPosition();
    if (m_Board) PrefsUtils::SetString(Consts::PREFS_BOARD_SAVED_DATA, position.board);
    if (m_Spawner) PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, position.blocks);
    if (m_Score) m_Score->SaveData(position.score);
    if (InDaily()) daily().Save();
    SaveCurrentMatchPlayedDuration();
    PrefsUtils::Save();
}

void GameManager::Wire(const Wiring& wiring) {
    // References swapped under a running match would leave it half on each set.
    if (m_Wired) {
        Logger::e("[GameManager] Wired a second time: the first wiring stands");
        return;
    }
    m_Wired = true;
    static_cast<Wiring&>(*this) = wiring;
}

void GameManager::ReportMissingStartUpReferences() {
    if (m_ReportedMissingReferences) return;
    m_ReportedMissingReferences = true;
    const char* missing = !m_Board && !m_Spawner ? "board and spawner" : !m_Board ? "board" : "spawner";
    Logger::w(std::string("[GameManager] Start-up waits: no ") + missing + " wired");
}

bool GameManager::HasStartUpReferences() const {
    // A manager made bare (tests of single subsystems) has nothing to start.
    return m_Board && m_Spawner;
}

void GameManager::ReleaseMembers() {
    static_cast<Wiring&>(*this) = Wiring{};
    m_CheckingElements.clear();
    m_WillBreakElementCoordinates.clear();
    m_AffectedElementsByBomb.clear();
    m_CurrentTutorialData.reset();
    m_Guard.Revoke();
    Singleton<GameManager>::ReleaseMembers();
}

void GameManager::EndAdScreenTypeHolds() {
    m_ScreenTypes.ReleaseWhere(
        [](ScreenType type) { return type == ScreenType::SHOWING_ADS || type == ScreenType::CLICKED_ADS; });
}

int GameManager::blockTypeCount() const {
    return m_GridElementTypeConfigures ? m_GridElementTypeConfigures->GetBlockTypeCount() : 0;
}

// ---------------------------------------------------------------- layout

GameManager::Layout GameManager::LayoutFor(float aspect) {
    constexpr Layout wide{{0, 1.05f, 0},      {0, -5.87f, 0},   {0, -7.69f, 0},
                          {-0.76f, 6.43f, 0}, {3.8f, 6.25f, 0}, {0, 7.75f, 0}};
    constexpr Layout tall{{0, 0.7f, 0},       {0, -6.15f, 0},   {0, -8.18f, 0},
                          {-0.76f, 6.64f, 0}, {3.8f, 6.46f, 0}, {0, 8.25f, 0}};
    if (aspect >= kWideAspect) return wide;
    // Below 9:16 the camera keeps the width, so the view grows taller as the screen narrows: the
    // column spreads from the wide places to the tall ones as that room comes (all of it by 9:20),
    // never reaching lower than the view and its banner allow.
    constexpr float kTallAspect = 0.45f;
    const float t =
        std::clamp((kWideAspect / std::max(aspect, 0.01f) - 1) / (kWideAspect / kTallAspect - 1), 0.0f, 1.0f);
    auto mix = [t](engine::Vec3 a, engine::Vec3 b) { return a + (b - a) * t; };
    return {mix(wide.board, tall.board),         mix(wide.bonusGroup, tall.bonusGroup),
            mix(wide.trayGroup, tall.trayGroup), mix(wide.starProgressBar, tall.starProgressBar),
            mix(wide.chest, tall.chest),         mix(wide.header, tall.header)};
}

void GameManager::ApplyLayout() {
    engine::Camera* camera = scene().mainCamera();
    // Without a main camera there is no aspect to choose by, so the nodes keep their positions.
    if (!camera) return;
    Layout layout = LayoutFor(camera->aspect());
    auto place = [](engine::Node* node, engine::Vec3 pos) {
        if (node) node->SetLocalPosition(pos);
    };
    place(m_BoardNode, layout.board);
    place(m_BonusGroup, layout.bonusGroup);
    place(m_TrayGroup, layout.trayGroup);
    place(m_StarProgressBar, layout.starProgressBar);
    place(m_Chest, layout.chest);
    if (m_Menu) place(&m_Menu->node(), layout.header);
}

// ---------------------------------------------------------------- start-up

engine::Routine GameManager::WaitForRemoteFetch() {
    Logger::d("Start waiting Firebase for fetching remote!");
    // If Firebase does not become ready this routine keeps waiting and no fetch starts. Start-up
    // is not held back by that, since its own wait has a timeout.
    co_await Until([this] { return m_FirebaseReadyToUse; });
    Logger::d("Firebase ready to use");
    // Fetch into the scene's own configuration; asking for one before it exists would make a
    // second one that the scene's would then reject.
    co_await Until([] { return RemoteConfigure::s_InstanceExists(); });
    RemoteConfigure::Instance()->FetchData();
}

engine::Routine GameManager::WaitForQueuedAnalytics() {
    co_await Until([this] { return m_FirebaseReadyToUse && time().realtimeSinceStartup() >= kQueuedAnalyticsDelay; });
    AnalyticsHelper::FirebaseLogQueuedEvents();
}

engine::Routine GameManager::DoStartUp() {
    m_TaskState = TaskState::Running;
    Logger::d("[GameManager] StartUp");
    if (IsFirstTimeOpen()) AnalyticsHelper::LogEvent("first_start_loading");

    ConfigureScreens();
    co_await WaitForServices();

    // The board builds up while the spawner configures.
    RemoteConfigure::Instance()->FetchBlockSpawningData();
    m_PlacedBlockCount = 0;
    Completion<> boardReady, trayReady;
    m_Board->Configure(boardReady.callback());
    m_Spawner->Configure(trayReady.callback());
    co_await WhenAll(boardReady, trayReady);

    const bool beginsMatch = BuildMatch();
    // Pieces that fit nowhere show dimmed.
    const bool anyFits = CheckAvailableSpaceForBlocks();
    co_await NextFrame();

    co_await RevealMatch();
    if (IsFirstTimeOpen()) AnalyticsHelper::LogEvent("first_loading_complete");
    LoadCurrentMatchPlayedDuration();
    if (beginsMatch) LogEventStartMatch();

    m_State = GameState::Playing;
    m_TaskState = TaskState::Idle;
    // A restored tray may fit nowhere (saved at a dead end): it ends as after a placement.
    if (!anyFits) {
        m_PlacingBlock = true;
        co_await DoContinueOrLose();
    }
}

void GameManager::ConfigureScreens() {
    // The screens, in this order, then the boosters.
    if (m_Transition) m_Transition->Configure();
    if (m_PausePopup) m_PausePopup->Configure();
    if (m_GameOver) m_GameOver->Configure();
    if (m_Continue) m_Continue->Configure();
    if (m_Rating) m_Rating->Configure();
    if (m_WaitingScreen) m_WaitingScreen->Configure();
    if (m_BoosterController) m_BoosterController->Init();
}

engine::Routine GameManager::WaitForServices() {
    // The loading bar creeps towards full while the outside services start.
    if (m_Loading) {
        m_Loading->Show();
        m_Loading->UpdateProgress(100, 8);
    }
    AdManager::Instance()->Init();

    // Remote configuration and ads, then the app-open ad: one timeout bounds both waits.
    const Deadline loadingLimit = Deadline::After(time(), Seconds(kLoadingTimeout));
    const auto servicesReady = [] {
        AdManager* ads = LiveAds();
        return RemoteConfigure::Instance()->hasFetched() && (!ads || ads->HasInitialized());
    };
    co_await WithTimeLimit(Until(servicesReady), loadingLimit);
    Logger::d("[GameManager] Finished waiting for AdManager, RemoteConfigure to be ready");
    const bool appOpenAdEnabled = PrefsUtils::GetBool(Consts::PREFS_ENABLE_APP_OPEN_AD, true);
    if (AdManager* ads = LiveAds()) ads->RequestAds();
    // Without an adapter for any app-open network nothing can ever load, so do not wait for it.
    const auto appOpenAdSettled = [appOpenAdEnabled] {
        AdManager* ads = LiveAds();
        return !ads || ads->IsAppOpenAdLoaded() || !appOpenAdEnabled || !ads->CanLoadAppOpenAd();
    };
    co_await WithTimeLimit(Until(appOpenAdSettled), loadingLimit);
    Logger::d("[GameManager] Finished waiting for AOA");
}

bool GameManager::BuildMatch() {
    // Tray, bomb frame, input (touch off until play), score and the tutorial.
    m_Spawner->ShowBlocks();
    if (m_BombHighlightTargetHandler) m_BombHighlightTargetHandler->Init();
    if (m_Input) m_Input->Configure();
    EnableTouch(false);
    m_CheckingElements.clear();
    m_WillBreakElementCoordinates.clear();
    m_BrokenLines = 0;
    if (m_Score) m_Score->LoadSavedData();
    if (m_Tutorial) m_Tutorial->Configure();
    HandleTutorial();

    // A tutorial step plays on its own board; otherwise the saved match comes back. With none
    // saved after one that ended (a loss, a replay cut short), this deal is a new match.
    if (m_CurrentTutorialData) {
        if (m_BoosterController) m_BoosterController->DisableAllRotate();
        return false;
    }
    const bool saved = !PrefsUtils::GetString(Consts::PREFS_BOARD_SAVED_DATA, "").empty() ||
                       !PrefsUtils::GetString(Consts::PREFS_BLOCK_SAVED_DATA, "").empty();
    const bool lastEnded = PrefsUtils::GetBool(Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE, false) ||
                           PrefsUtils::GetCount(Consts::PREFS_PLAYED_MATCH_COUNT) == 0;
    ResumeDailyAtStartUp();  // a daily in play when the game was stopped is played on
    m_Board->LoadBoardData();
    m_Spawner->LoadSavedBlocks();
    m_Spawner->ShowBlocks();
    return !saved && lastEnded;
}

engine::Routine GameManager::RevealMatch() {
    // The loading bar hurries to full.
    Completion<> progressFull;
    if (m_Loading)
        m_Loading->UpdateProgress(100, 1, progressFull.callback());
    else
        progressFull.Complete();
    co_await progressFull;

    // The app-open ad, for a returning player or when the first open may show one.
    const int openedTimes = PrefsUtils::GetCount(Consts::PREFS_OPENED_GAME_TIME);
    const bool appOpenAdFirstOpen = PrefsUtils::GetBool(Consts::PREFS_ENABLE_APP_OPEN_AD_FIRST_OPEN, false);
    if ((openedTimes > 1 || appOpenAdFirstOpen) && PrefsUtils::GetBool(Consts::PREFS_ENABLE_APP_OPEN_AD, true))
        if (AdManager* ads = LiveAds()) ads->ShowAppOpenAd();
    co_await Seconds(kAppOpenAdWait);

    // The banner, and the transition over the loading screen.
    if (AdManager* ads = LiveAds()) ads->RequestBanner(0, false);
    Completion<> covered;
    if (m_Transition)
        m_Transition->Show(covered.callback());
    else
        covered.Complete();
    co_await covered;

    // The match appears.
    if (m_Loading) m_Loading->Hide();
    SoundManager::Instance()->PlayStartGame();
    SoundManager::Instance()->PlayBackground();
    if (m_Transition) m_Transition->Hide();
    EnableTouch(true);
}

// ---------------------------------------------------------------- small forwards

void GameManager::EnableTouch(bool enable) {
    if (m_Input) m_Input->EnableTouch(enable);
}

void GameManager::ShowPausePopup() {
    // Counted even when there is no popup, so the request can be observed without the screen.
    ++m_PausePopupRequests;
    if (m_PausePopup) m_PausePopup->Show();
}

void GameManager::ShowRating(int type) {
    // The number is cast without a range check, so the caller must pass a value of
    // GUIRating::Type.
    if (m_Rating) m_Rating->Show(GUIRating::Type(type));
}

void GameManager::OnPressedPauseButton() {
    if (m_Menu) m_Menu->PressedPause();
}

void GameManager::ShowWaitingScreen() {
    if (m_WaitingScreen) m_WaitingScreen->Show();
}

void GameManager::HideWaitingScreen() {
    if (m_WaitingScreen) m_WaitingScreen->Hide();
}

void GameManager::ShowLeaderboard() {
    m_LeaderboardHold = SetScreenType(ScreenType::LEADERBOARD, "leaderboard");
    Logger::d({"Leaderboard best score: ",
               PrefsUtils::GetIntInRange(Consts::PREFS_HIGH_SCORE, 0, 0, ScoreController::kMaxScore)});
}

void GameManager::CleanBoard() {
    if (m_Board) m_Board->ResetAllElements();
}

void GameManager::ShakeCamera(int brokenLines) {
    // With motion reduced the praise and the sound carry the moment; the view stays put.
    if (brokenLines < 2 || !m_Camera || Motion::Reduced()) return;
    float strength = brokenLines == 2 ? 0.1f : brokenLines == 3 ? 0.115f : 0.13f;
    int vibrato = brokenLines == 2 ? 20 : brokenLines == 3 ? 25 : 30;
    engine::DOShakePosition(scene().tweens(), m_Camera->node(), 0.3f, {strength, strength, 0}, vibrato, 0, true);
}

const GridElementTypeConfigures& GameManager::ColoursInForce(engine::Scene& scene) {
    // Instance would create a manager when none exists, so it is called only after
    // s_InstanceExists. The search finds a manager in the scene that has not registered itself
    // yet.
    GameManager* manager = s_InstanceExists() ? Instance() : scene.FindObjectOfType<GameManager>();
    if (manager && manager->gridElementTypeConfigures()) return *manager->gridElementTypeConfigures();
    return ArtBook::Shared().Colours();  // the shipped catalogue
}

}  // namespace Quarn
