// The daily challenge as a mode of the match: switching from the endless match to a daily and
// back (the endless position kept aside byte for byte), a daily resumed after a relaunch, its
// moves recorded for the replay, and the boosters switched off while it is played.
#include "engine/routine/Routine.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/DailyMode.h"
#include "game/match/DailyStore.h"
#include "game/match/GameManager.h"
#include "game/match/ScoreController.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

DailyMode& GameManager::daily() {
    if (!m_Daily) m_Daily = std::make_shared<DailyMode>();
    return *m_Daily;
}

bool GameManager::InDaily() const { return m_Daily && m_Daily->playing(); }

bool GameManager::PlayDaily(CalendarDay day, bool watch) {
    DailyMode& mode = daily();
    const bool overScreen = InDaily() && mode.finished();  // practice again from the daily's game over
    if ((m_State != GameState::Playing && !overScreen) || m_PlacingBlock || m_CurrentTutorialData || !m_Board ||
        !m_Spawner) {
        Logger::w({"[Daily] a daily starts only between moves of a match in play, after the tutorial"});
        return false;
    }
    // A replay may be of any day this build has the challenge of; watching it is always practice.
    if (!watch && !mode.Playable(day)) {
        Logger::w(
            {"[Daily]", DailyChallenge::DateText(day), "is not playable on", DailyChallenge::DateText(mode.Today())});
        return false;
    }
    if (!mode.Challenge()) return false;
    // The endless match is written as it stands and kept aside; a daily in play is abandoned.
    if (!InDaily()) {
        SaveMatch();
        DailyStore::KeepEndlessAside();
    }
    mode.Begin(day, watch);
    StartRoutine(DoSwitchToDaily());
    return true;
}

engine::Routine GameManager::DoSwitchToDaily() {
    m_State = GameState::Replaying;
    DisarmBomb();
    EndRotateMode();
    DailyMode& mode = daily();
    const DailySpawnData* data = mode.Challenge();
    const ReplayChallenge challenge = data->ChallengeFor(*mode.day());
    // An empty board, the shipped deal from the day's seed, no score: one flush with the aside copy.
    m_Board->ResetAllElements();
    m_Board->EraseSavedBoard();
    if (m_Score) m_Score->Reset(false);
    m_Spawner->UseFixedDeal(data);
    m_Spawner->Reset(PreloadGameType::CLASSIC, challenge.seed);  // flushes
    ShowBoostersOff(true);
    PrefsUtils::Save();
    co_await engine::NextFrame();

    SoundManager::Instance()->PlayStartGame();
    BeginNewMatch();
    m_TaskState = TaskState::Idle;
    m_State = GameState::Playing;
    SaveMatch();  // the daily's first tray and its replay, so a kill now resumes this daily
}

bool GameManager::LeaveDaily() {
    if (!InDaily()) return false;
    if (m_PlacingBlock) {
        Logger::w("[Daily] the daily is left between moves");
        return false;
    }
    daily().End();
    m_Spawner->UseFixedDeal(nullptr);
    DailyStore::BringEndlessBack();
    StartRoutine(DoSwitchToEndless());
    return true;
}

engine::Routine GameManager::DoSwitchToEndless() {
    m_State = GameState::Replaying;
    DisarmBomb();
    EndRotateMode();
    ShowBoostersOff(false);
    // The endless match comes back from the store exactly as it was kept.
    m_Board->ResetAllElements();
    m_Board->LoadBoardData();
    if (m_Score) m_Score->LoadSavedData();
    LoadCurrentMatchPlayedDuration();
    PrefsUtils::Save();
    co_await engine::NextFrame();

    m_SaveBeforePlacing.reset();
    m_SaveWhenPlaced = false;
    m_Spawner->LoadSavedBlocks();
    m_Spawner->ShowBlocks();
    EnableTouch(true);
    m_CanPlaceBlock = true;
    m_PlacingBlock = false;
    m_TaskState = TaskState::Idle;
    m_State = GameState::Playing;
    CheckAvailableSpaceForBlocks();
}

void GameManager::ResumeDailyAtStartUp() {
    const auto day = DailyStore::Playing();
    if (!day) return;
    DailyMode& mode = daily();
    const DailySpawnData* data = mode.Challenge();
    if (data && mode.Resume(*day, DailyStore::PlayingPractice())) {
        m_Spawner->UseFixedDeal(data);
        ShowBoostersOff(true);
        // Stopped before the daily's first tray was saved: it starts over from its seed.
        if (PrefsUtils::GetString(Consts::PREFS_BLOCK_SAVED_DATA, "").empty()) {
            if (m_Score) m_Score->Reset(false);
            m_Spawner->Reset(PreloadGameType::CLASSIC, data->ChallengeFor(*day).seed);
            mode.Begin(*day);
        }
        return;
    }
    // Nothing to resume (the daily had ended, or its replay is gone): the endless match comes back.
    mode.End();
    DailyStore::BringEndlessBack();
    PrefsUtils::Save();
}

void GameManager::RecordDailyMove(const PlacedMove& move, bool trayDealt) {
    if (!InDaily()) return;
    daily().Record(move.index, move.angle, move.cell0.x, move.cell0.y, trayDealt,
                   m_Score ? m_Score->currentScore() : 0);
    // A daily is saved after every whole move: a kill resumes it at the last one.
    SaveMatch();
}

void GameManager::ShowBoostersOff(bool off) {
    if (!m_BoosterController) return;
    for (ButtonBooster* button : {m_BoosterController->_boosterRotateButton, m_BoosterController->_boosterSwitchButton,
                                  m_BoosterController->_boosterBombButton})
        if (button) off ? button->Disable() : button->Enable();
}

}  // namespace Quarn
