// DailyStore is what the player's store keeps of the daily challenge: the day's result (the
// score of the first finished attempt of each day), the best streak, the daily in play (its
// day, whether it is practice, its replay so far) and the endless match's saved position, kept
// aside byte for byte while a daily is played. Every write is flushed by the caller's save;
// RecordResult flushes at once, since a result is earned the moment the daily ends.
//
// Plain static functions over PrefsUtils; the current streak is derived from the results.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/rules/DailyChallenge.h"

namespace Quarn {

class DailyStore {
public:
    DailyStore() = delete;

    static constexpr const char* PREFS_DAILY_RESULTS = "prefs_daily_results";
    static constexpr const char* PREFS_DAILY_BEST_STREAK = "prefs_daily_best_streak";
    static constexpr const char* PREFS_DAILY_PLAYING = "prefs_daily_playing";  // "YYYY-MM-DD" or ""
    static constexpr const char* PREFS_DAILY_PRACTICE = "prefs_daily_practice";
    static constexpr const char* PREFS_DAILY_REPLAY = "prefs_daily_replay";  // the replay of the daily in play
    static constexpr const char* PREFS_DAILY_LAST_REPLAY = "prefs_daily_last_replay";  // of the last one finished
    static constexpr const char* PREFS_ENDLESS_ASIDE = "prefs_endless_aside";
    static constexpr size_t kMaxResults = 800;  // days kept; the oldest go first

    // Day text "YYYY-MM-DD" -> score; unreadable or out-of-range entries are logged and skipped.
    static std::map<std::string, int> Results();
    static std::optional<int> ResultOf(CalendarDay day);
    // Stores the day's result unless it has one, updates the best streak and flushes. False when
    // the day already had its result (this attempt was practice).
    static bool RecordResult(CalendarDay day, int score, CalendarDay today);
    // Consecutive days with a result, ending today (or yesterday while today has none yet).
    static int Streak(CalendarDay today);
    static int BestStreak();

    static std::optional<CalendarDay> Playing();
    static bool PlayingPractice();
    static void SetPlaying(std::optional<CalendarDay> day, bool practice);

    // The endless match's saved keys copied aside exactly (not flushed); false when a copy is
    // already aside, which is then kept.
    static bool KeepEndlessAside();
    // The kept copy written back over the match keys, the copy removed (not flushed); false
    // when none was aside.
    static bool BringEndlessBack();
    static bool EndlessAside();
};

}  // namespace Quarn
