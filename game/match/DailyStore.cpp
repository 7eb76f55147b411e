/*
 * Keeps the daily results and the endless match in the preference store. The results are one JSON
 * object of date text to score, read anew for each query, so a write must come before the query
 * that should see it. KeepEndlessAside packs the endless match's keys into one text, which frees
 * them for the daily, and BringEndlessBack unpacks them. Of these methods RecordResult alone calls
 * PrefsUtils::Save; after the others the flush is left to the caller.
 */
#include "game/match/DailyStore.h"

#include <nlohmann/json.hpp>

#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"

namespace Quarn {

namespace {

constexpr int kMaxScore = 1'000'000'000;

enum class KeyKind { Text, Int, Float };
struct MatchKey {
    const char* key;
    KeyKind kind;
};
// The endless match's saved position, and the best it is measured against.
constexpr MatchKey kMatchKeys[] = {
    {Consts::PREFS_BOARD_SAVED_DATA, KeyKind::Text},
    {Consts::PREFS_BLOCK_SAVED_DATA, KeyKind::Text},
    {Consts::PREFS_LAST_SCORE, KeyKind::Int},
    {Consts::PREFS_HIGH_SCORE, KeyKind::Int},
    {Consts::PREFS_CURRENT_MATCH_TIME_PLAY, KeyKind::Float},
    {Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE, KeyKind::Int},
};

void WriteResults(const std::map<std::string, int>& results) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [day, score] : results) doc[day] = score;
    PrefsUtils::SetString(DailyStore::PREFS_DAILY_RESULTS, doc.dump());
}

}  // namespace

std::map<std::string, int> DailyStore::Results() {
    std::map<std::string, int> results;
    const std::string text = PrefsUtils::GetString(PREFS_DAILY_RESULTS, "");
    if (text.empty()) return results;
    // This wording is for a text that parses but holds something else, such as an array.
    std::string error = "not an object";
    const nlohmann::json doc = JsonDocument::Parse(text, &error);
    if (doc.is_discarded() || !doc.is_object()) {
        Logger::e({"[Daily] stored results are unreadable:", error});
        return results;
    }
    for (const auto& [day, score] : doc.items()) {
        const auto value = JsonDocument::ToInt32(score);
        // Checked entry by entry, so that one bad date or score costs only itself and not the
        // other results.
        if (!DailyChallenge::ParseDate(day) || !value || *value < 0 || *value > kMaxScore) {
            Logger::e({"[Daily] skipping a stored result out of range:", day});
            continue;
        }
        results[day] = *value;
        if (results.size() >= kMaxResults) break;
    }
    return results;
}

std::optional<int> DailyStore::ResultOf(CalendarDay day) {
    const auto results = Results();
    auto it = results.find(DailyChallenge::DateText(day));
    if (it == results.end()) return std::nullopt;
    return it->second;
}

bool DailyStore::RecordResult(CalendarDay day, int score, CalendarDay today) {
    auto results = Results();
    const std::string key = DailyChallenge::DateText(day);
    // The first result of a day stands; a later attempt changes neither the score nor the streak.
    if (results.count(key)) return false;
    // Raised to 0 because Results skips negative scores, and the day would then read as not
    // played.
    results[key] = std::max(0, score);
    while (results.size() > kMaxResults) results.erase(results.begin());  // day texts sort by date
    WriteResults(results);
    // Must follow WriteResults, because Streak reads the store again. The best is stored on its
    // own since the oldest results are dropped past kMaxResults.
    PrefsUtils::SetInt(PREFS_DAILY_BEST_STREAK, std::max(BestStreak(), Streak(today)));
    PrefsUtils::Save();
    return true;
}

// With results for the 3rd, 4th and 5th and none yet on the 6th, counting starts at the 5th and
// gives 3; a result on the 6th makes it 4. Day numbers carry the count across month ends.
int DailyStore::Streak(CalendarDay today) {
    const auto results = Results();
    int64_t day = DailyChallenge::DayNumber(today);
    if (!results.count(DailyChallenge::DateText(today))) --day;  // today may still be played
    int streak = 0;
    while (results.count(DailyChallenge::DateText(DailyChallenge::FromDayNumber(day)))) {
        ++streak;
        --day;
    }
    return streak;
}

int DailyStore::BestStreak() { return PrefsUtils::GetIntInRange(PREFS_DAILY_BEST_STREAK, 0, 0, int(kMaxResults)); }

std::optional<CalendarDay> DailyStore::Playing() {
    return DailyChallenge::ParseDate(PrefsUtils::GetString(PREFS_DAILY_PLAYING, ""));
}

bool DailyStore::PlayingPractice() { return PrefsUtils::GetBool(PREFS_DAILY_PRACTICE, false); }

void DailyStore::SetPlaying(std::optional<CalendarDay> day, bool practice) {
    PrefsUtils::SetString(PREFS_DAILY_PLAYING, day ? DailyChallenge::DateText(*day) : std::string());
    PrefsUtils::SetBool(PREFS_DAILY_PRACTICE, day && practice);
}

bool DailyStore::EndlessAside() { return !PrefsUtils::GetString(PREFS_ENDLESS_ASIDE, "").empty(); }

bool DailyStore::KeepEndlessAside() {
    // With a match already aside, the keys may hold the daily one, and packing them again would
    // overwrite the endless match.
    if (EndlessAside()) return false;
    nlohmann::json aside = nlohmann::json::object();
    for (const MatchKey& k : kMatchKeys) {
        // A key that is not set is left out, which tells BringEndlessBack to delete it.
        if (!PrefsUtils::HasKey(k.key)) continue;
        switch (k.kind) {
            case KeyKind::Text:
                aside[k.key] = PrefsUtils::GetString(k.key, "");
                break;
            case KeyKind::Int:
                aside[k.key] = PrefsUtils::GetInt(k.key, 0);
                break;
            case KeyKind::Float:
                aside[k.key] = double(PrefsUtils::GetFloat(k.key, 0));
                break;
        }
    }
    // With no key set this stores "{}", which is not empty, so EndlessAside still reports a match
    // aside.
    PrefsUtils::SetString(PREFS_ENDLESS_ASIDE, aside.dump());
    return true;
}

bool DailyStore::BringEndlessBack() {
    const std::string text = PrefsUtils::GetString(PREFS_ENDLESS_ASIDE, "");
    if (text.empty()) return false;
    std::string error = "not an object";
    const nlohmann::json aside = JsonDocument::Parse(text, &error);
    if (aside.is_discarded() || !aside.is_object()) {
        // Kept, not lost: the next launch's log names it, and nothing overwrites it.
        Logger::e({"[Daily] the endless match kept aside is unreadable:", error});
        return false;
    }
    for (const MatchKey& k : kMatchKeys) {
        auto it = aside.find(k.key);
        // The key was not set when the match was put aside, so whatever the daily left there must
        // go.
        if (it == aside.end()) {
            PrefsUtils::DeleteKey(k.key);
            continue;
        }
        if (k.kind == KeyKind::Text && it->is_string())
            PrefsUtils::SetString(k.key, it->get<std::string>());
        else if (k.kind == KeyKind::Int && JsonDocument::ToInt32(*it))
            PrefsUtils::SetInt(k.key, *JsonDocument::ToInt32(*it));
        else if (k.kind == KeyKind::Float && it->is_number())
            PrefsUtils::SetFloat(k.key, float(it->get<double>()));
    }
    // Removed last, once the keys are back; while this text exists, KeepEndlessAside refuses to
    // pack another match.
    PrefsUtils::DeleteKey(PREFS_ENDLESS_ASIDE);
    return true;
}

}  // namespace Quarn
