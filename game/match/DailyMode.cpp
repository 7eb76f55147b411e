/*
 * Runs one attempt at a day: Begin or Resume, then Record and Save, then Finish and End. Begin
 * fixes whether the attempt is practice. The replay grows in memory with each move and reaches the
 * store on Save, where Resume can pick it up after a relaunch. m_Day marks an attempt in play and
 * m_Finished closes it to further moves, though the day stays set until End.
 */
#include "game/match/DailyMode.h"

#include <chrono>

#include "engine/resources/TextResources.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/DailyStore.h"
#include "game/services/GameSettings.h"
#include "game/services/leaderboard/SubmissionQueue.h"

namespace Quarn {

CalendarDay DailyMode::Today() const {
    if (m_Today) return m_Today();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return DailyChallenge::DayOfUnixTime(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

const DailySpawnData* DailyMode::Challenge() {
    if (!m_DataTried) {
        // Set before the load, so that a failure is logged once and not tried again on each call.
        m_DataTried = true;
        DailySpawnData data;
        std::string error;
        engine::TextResources resources(engine::TextResources::DefaultFolder());
        if (DailySpawnData::Load(resources, data, error))
            m_Data = std::move(data);
        else
            Logger::e({"[Daily] the daily challenge cannot be dealt:", error});
    }
    return m_Data ? &*m_Data : nullptr;
}

bool DailyMode::Playable(CalendarDay day) const {
    const CalendarDay today = Today();
    return day.year == today.year && day.month == today.month && day.day <= today.day;
}

void DailyMode::Begin(CalendarDay day, bool watch) {
    m_Day = day;
    m_Practice = watch || !(day == Today()) || DailyStore::ResultOf(day).has_value();
    m_Finished = false;
    m_Replay = {};
    m_Replay.challenge = DailyChallenge::IdFor(day);
    if (const DailySpawnData* data = Challenge()) m_Replay.documentHash = data->documentHash;
    // Counts the tray the match opens with; Record adds the later ones. The Save below gives a
    // relaunch before the first move a replay to resume.
    m_Replay.trays = 1;
    DailyStore::SetPlaying(day, m_Practice);
    Save();
    Logger::d({"[Daily] start", m_Replay.challenge, m_Practice ? "(practice)" : "(the day's result)"});
}

bool DailyMode::Resume(CalendarDay day, bool practice) {
    const std::string text = PrefsUtils::GetString(DailyStore::PREFS_DAILY_REPLAY, "");
    ReplayRead read = ReadReplay(text);
    if (!read.document || read.document->challenge != DailyChallenge::IdFor(day)) {
        // No text means nothing was saved, which is no error; a replay of another day is refused
        // like an unreadable one.
        if (!text.empty()) Logger::e({"[Daily] the saved replay cannot be resumed:", read.error});
        return false;
    }
    m_Day = day;
    m_Practice = practice;
    m_Finished = false;
    m_Replay = std::move(*read.document);
    Logger::d({"[Daily] resume", m_Replay.challenge, "after", int(m_Replay.moves.size()), "moves"});
    return true;
}

void DailyMode::End() {
    m_Day.reset();
    m_Practice = false;
    m_Finished = false;
    m_Replay = {};
    DailyStore::SetPlaying(std::nullopt, false);
    PrefsUtils::DeleteKey(DailyStore::PREFS_DAILY_REPLAY);
}

void DailyMode::Record(int slot, int angle, int x, int y, bool trayDealt, int score) {
    if (!m_Day || m_Finished) return;
    // Past the bound the match plays on, unrecorded: such a replay would be refused anyway.
    if (m_Replay.moves.size() >= ReplayDocument::kMaxMoves) return;
    m_Replay.moves.push_back({slot, angle, x, y});
    if (trayDealt) ++m_Replay.trays;
    m_Replay.score = score;
}

void DailyMode::Save() const {
    if (m_Day && !m_Finished) PrefsUtils::SetString(DailyStore::PREFS_DAILY_REPLAY, WriteReplay(m_Replay));
}

bool DailyMode::Finish(int score) {
    if (!m_Day || m_Finished) return false;
    // Set first, so that a second call returns false and a later Save cannot write back the replay
    // deleted below.
    m_Finished = true;
    m_Replay.score = score;
    PrefsUtils::SetString(DailyStore::PREFS_DAILY_LAST_REPLAY, WriteReplay(m_Replay));
    PrefsUtils::DeleteKey(DailyStore::PREFS_DAILY_REPLAY);
    // A match begun before midnight and lost after it still counts for the day it began; Today
    // only sets where the streak is counted from.
    const bool result = !m_Practice && DailyStore::RecordResult(*m_Day, score, Today());
    // The day's result goes to the score service; queued in the same save as the result.
    if (result && CurrentSettings().leaderboard.enabled())
        Vantor::Leaderboard::SubmissionQueue::Add(DailyChallenge::DateText(*m_Day), WriteReplay(m_Replay));
    PrefsUtils::Save();
    Logger::d({"[Daily] end", m_Replay.challenge, score, "points", result ? "(the day's result)" : "(practice)"});
    return result;
}

}  // namespace Quarn
