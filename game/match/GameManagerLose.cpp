// The end of a match and the two ways to a new one: the lose routine (grey-out, a chance for
// an interstitial, the new-best celebration, the game-over screen), the replay from the pause
// popup with its board wipe, and the replay from the game-over screen.
#include "engine/routine/Completion.h"
#include "engine/routine/TimeLimitWait.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdManager.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/DailyMode.h"
#include "game/match/EndlessBests.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUIRating.h"
#include "game/services/PlatformServices.h"
#include "game/services/leaderboard/LeaderboardClient.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

using engine::Completion;
using engine::NextFrame;
using engine::Seconds;
using engine::WithTimeLimit;
using Vantor::Ads::AdManager;

namespace {

// The longest the game-over screen waits for an interstitial to close.
constexpr float kInterstitialWait = 1;
// Matches started before the rating popup may follow a replay after game over.
constexpr int kRatingAfterMatches = 2;

}  // namespace

void GameManager::Lose() {
    m_State = GameState::Lose;
    m_TaskState = TaskState::Idle;
}

void GameManager::LoseGame() {
    m_TaskState = TaskState::Running;  // kept until a replay, so the routine runs once per loss
    StartRoutine(DoLoseGame());
}

engine::Routine GameManager::DoLoseGame() {
    m_TaskState = TaskState::Running;
    SoundManager::Instance()->PlayLose();
    const int score = m_Score ? m_Score->currentScore() : 0;
    const int highscore = m_Score ? m_Score->highScore() : 0;

    MoveBackAllBlocks();
    // The whole loss goes into one flush: a kill at any later moment restarts with an empty
    // match, never with the lost board under a fresh tray and no score.
    if (m_Score) m_Score->HandleLose();
    if (m_Board) m_Board->EraseSavedBoard();
    if (m_Spawner) m_Spawner->HandleLose();
    if (InDaily())
        daily().Finish(score);  // the day's result, and its submission to the leaderboard, stored now
    else
        EndlessBests::Record(score, DailyChallenge::DateText(daily().Today()));
    PrefsUtils::Save();
    if (auto* leaderboard = Services().Leaderboard()) leaderboard->QueueChanged();

    // The board greys out.
    Completion<> greyedOut;
    if (m_Board)
        m_Board->HandleLose(greyedOut.callback());
    else
        greyedOut.Complete();
    co_await greyedOut;

    // A chance for an interstitial: the game-over screen waits for it to close, a second at
    // most. The handler is subscribed for this loss only, and removed once the wait is over.
    AdManager* ads = AdManager::Instance();
    Completion<> closed;
    if (!ads->IsInterstitialLoaded()) closed.Complete();
    const int closedToken = ads->onClosedInterstitial.Add(closed.callback());
    ads->ShowInterstitial();
    co_await WithTimeLimit(closed, Seconds(kInterstitialWait));
    ads->onClosedInterstitial.Remove(closedToken);

    // One dim from here on: the celebration of a new best plays over it and hands over to the
    // game-over screen.
    if (m_GameOver) m_GameOver->ShowBackdrop();
    if (score == highscore && m_Highscore && PrefsUtils::GetBool(Consts::PREFS_ENABLE_HIGHSCORE_SCREEN, true)) {
        Completion<> celebrated;
        m_Highscore->Show(celebrated.callback());
        co_await celebrated;
    }
    if (m_GameOver) m_GameOver->Show(score, highscore);
}

void GameManager::Replay(PreloadGameType preloadGameType) {
    if (m_State == GameState::Replaying) return;
    // A daily starts again as practice of its day.
    if (InDaily()) {
        PlayDaily(*daily().day());
        return;
    }
    DisarmBomb();
    EndRotateMode();  // the new tray is not in rotate mode: nor is the button
    StartRoutine(DoReplay(preloadGameType));
}

engine::Routine GameManager::DoReplay(PreloadGameType preloadGameType) {
    m_State = GameState::Replaying;
    // The abandoned match leaves the store as a whole: board, score and tray in one flush.
    if (m_Board) m_Board->EraseSavedBoard();
    if (m_Score) m_Score->Reset(false);
    if (m_Spawner) m_Spawner->Reset(preloadGameType);
    PrefsUtils::Save();
    LogEventEndMatch();
    AdManager::Instance()->ShowInterstitial();  // not waited for

    // The board's wipe, and a preset board for the video kinds.
    Completion<> wiped;
    if (m_Board)
        m_Board->Replay(preloadGameType, wiped.callback());
    else
        wiped.Complete();
    co_await wiped;

    // The new match.
    SoundManager::Instance()->PlayStartGame();
    BeginNewMatch();
    m_State = GameState::Playing;
    m_TaskState = TaskState::Idle;
}

void GameManager::BeginNewMatch() {
    SoundManager::Instance()->PlayBackground();
    EnableTouch(true);
    m_CanPlaceBlock = true;
    m_PlacingBlock = false;
    m_SaveBeforePlacing.reset();  // a placement cut short belongs to the match left behind
    m_SaveWhenPlaced = false;
    m_PlacedBlockCount = 0;
    // With the saved tray erased this deals a new tray, or the preset tray of a video replay.
    if (m_Spawner) {
        m_Spawner->LoadSavedBlocks();
        m_Spawner->ShowBlocks();
    }
    LogEventStartMatch();
}

void GameManager::ReplayAfterGameOver() {
    if (InDaily()) {
        PlayDaily(*daily().day());
        return;
    }
    DisarmBomb();
    EndRotateMode();
    StartRoutine(DoReplayAfterGameOver());
}

engine::Routine GameManager::DoReplayAfterGameOver() {
    // Every cell empty at once, a classic tray and no score; the new match a frame later.
    if (m_Board) m_Board->ResetAllElements();
    if (m_Spawner) m_Spawner->Reset(PreloadGameType::CLASSIC);
    if (m_Score) m_Score->Reset(false);
    co_await NextFrame();
    BeginNewMatch();

    // The rating popup, once, from the third match on.
    if (PrefsUtils::GetBool(Consts::PREFS_ENABLE_RATING_POPUP, true) &&
        PrefsUtils::GetCount(Consts::PREFS_PLAYED_MATCH_COUNT) > kRatingAfterMatches &&
        !PrefsUtils::GetBool(Consts::PREFS_ASKED_RATING, false)) {
        ShowRating(int(GUIRating::Type::Normal));
        PrefsUtils::SetBool(Consts::PREFS_ASKED_RATING, true);
    }
    m_State = GameState::Playing;
    m_TaskState = TaskState::Idle;
}

}  // namespace Quarn
