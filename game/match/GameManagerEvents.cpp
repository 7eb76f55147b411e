// The game manager's reports on the life of the app and of each match: the launch counter with
// its crash-report keys, one start and one end event per match, and the play time of the
// current match kept across launches.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/Scene.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/InstallId.h"

namespace Quarn {

using Vantor::Analytics::AnalyticsHelper;

namespace {

constexpr int kNumberedEventLimit = 100;
// A stored play time beyond this (about 30 years) is no play time.
constexpr float kMaxPlayTime = 1e9f;
constexpr int kAttributionLimit = 20;

std::string ThreeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// The shortest decimal text that reads back as the same 32-bit float, as players' tools print it.
std::string FloatText(float value) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

void GameManager::LogEventSpecialEvents() {
    const int opened = std::min(PrefsUtils::GetCount(Consts::PREFS_OPENED_GAME_TIME) + 1, PrefsUtils::kMaxCount);
    PrefsUtils::SetInt(Consts::PREFS_OPENED_GAME_TIME, opened);
    Logger::CrashlyticsSetKey("opened_time", std::to_string(opened));
    // A random identifier of this install, never one of the machine's.
    Logger::CrashlyticsSetUserId(InstallId::GetOrCreate());
}

bool GameManager::IsFirstTimeOpen() const { return PrefsUtils::GetCount(Consts::PREFS_OPENED_GAME_TIME) == 1; }

void GameManager::LogEventStartMatch() {
    const int match = std::min(PrefsUtils::GetCount(Consts::PREFS_PLAYED_MATCH_COUNT) + 1, PrefsUtils::kMaxCount);
    PrefsUtils::SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, match);
    m_CurrentMatchPlayedDuration = 0;
    m_StartCurrentMatchTime = time().timeSinceLevelLoad();
    AnalyticsHelper::LogEvent("start_game", AnalyticsParameters{{"level", std::to_string(match)}});
    if (match <= kNumberedEventLimit) AnalyticsHelper::LogEvent("start_level_" + ThreeDigits(match));
    PrefsUtils::SetBool(Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE, false);
    // Stored at once: a kill before the next save must not start this match a second time.
    PrefsUtils::Save();
    Logger::d("Start game in " + std::to_string(match) + " times.");
}

void GameManager::LogEventEndMatch() {
    if (PrefsUtils::GetBool(Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE, false)) return;
    const int match = PrefsUtils::GetCount(Consts::PREFS_PLAYED_MATCH_COUNT);
    m_CurrentMatchPlayedDuration += time().timeSinceLevelLoad() - m_StartCurrentMatchTime;
    AnalyticsHelper::LogEvent("end_game", AnalyticsParameters{{"level", std::to_string(match)},
                                                              {"match_time", FloatText(m_CurrentMatchPlayedDuration)}});
    if (match <= kNumberedEventLimit) AnalyticsHelper::LogEvent("end_level_" + ThreeDigits(match));
    ResetCurrentMatchPlayedDuration();
    m_CurrentMatchPlayedDuration = 0;
    PrefsUtils::SetBool(Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE, true);
    if (match <= kAttributionLimit) Services().SendAttributionEvent("completed_level_" + std::to_string(match), {});
    Logger::d("Completed game in " + std::to_string(match) + " times.");
}

void GameManager::SaveCurrentMatchPlayedDuration() {
    const float now = time().timeSinceLevelLoad();
    m_CurrentMatchPlayedDuration += now - m_StartCurrentMatchTime;
    m_StartCurrentMatchTime = now;
    PrefsUtils::SetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, m_CurrentMatchPlayedDuration);
}

void GameManager::LoadCurrentMatchPlayedDuration() {
    m_CurrentMatchPlayedDuration =
        PrefsUtils::GetFloatInRange(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, 0, 0, kMaxPlayTime);
}

void GameManager::ResetCurrentMatchPlayedDuration() {
    PrefsUtils::SetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, 0);
    PrefsUtils::SetBool(Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE, false);
}

}  // namespace Quarn
