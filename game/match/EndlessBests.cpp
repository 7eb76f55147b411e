/*
 * Keeps the best scores as one JSON array of score and date pairs under a single preference key.
 * Load parses and checks the stored text; Record runs Load, adds the new score, sorts, cuts and
 * writes the whole list back. Entries that Load skips are therefore gone from the store after the
 * next recorded score.
 */
#include "game/match/EndlessBests.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/ScoreController.h"
#include "game/rules/DailyChallenge.h"

namespace Quarn {

namespace {

using nlohmann::json;

void Sort(std::vector<EndlessBests::Entry>& entries) {
    // Best first; of equal scores the earlier stays above.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    // The cut must follow the sort, so that the lowest score goes. A new score that ties with the
    // tenth is appended last and is the one dropped.
    if (entries.size() > EndlessBests::kMaxEntries) entries.resize(EndlessBests::kMaxEntries);
}

}  // namespace

std::vector<EndlessBests::Entry> EndlessBests::Load() {
    std::vector<Entry> entries;
    // Only a missing key falls back to the high score; an unreadable list gives an empty one. The
    // fallback entry is not stored until Record writes it.
    if (!PrefsUtils::HasKey(PREFS_ENDLESS_BESTS)) {
        const int high = PrefsUtils::GetIntInRange(Consts::PREFS_HIGH_SCORE, 0, 0, ScoreController::kMaxScore);
        if (high > 0) entries.push_back({high, ""});
        return entries;
    }
    const json list = JsonDocument::Parse(PrefsUtils::GetString(PREFS_ENDLESS_BESTS, ""), nullptr, 4096, 3);
    if (!list.is_array()) {
        Logger::e("The stored list of best endless scores is unreadable; it starts again");
        return entries;
    }
    for (const json& item : list) {
        if (!item.is_object() || entries.size() >= kMaxEntries) continue;
        auto score = item.contains("score") ? JsonDocument::ToInt32(item["score"]) : std::nullopt;
        auto date = item.find("date");
        if (!score || *score < 0 || *score > ScoreController::kMaxScore || date == item.end() || !date->is_string())
            continue;
        const std::string& text = date->get_ref<const std::string&>();
        if (!text.empty() && !DailyChallenge::ParseDate(text)) continue;
        entries.push_back({*score, text});
    }
    Sort(entries);
    return entries;
}

void EndlessBests::Record(int score, const std::string& date) {
    if (score <= 0) return;
    std::vector<Entry> entries = Load();
    // Capped here because Load would skip a score above the maximum.
    entries.push_back({std::min(score, ScoreController::kMaxScore), date});
    Sort(entries);
    json list = json::array();
    for (const Entry& e : entries) list.push_back({{"score", e.score}, {"date", e.date}});
    PrefsUtils::SetString(PREFS_ENDLESS_BESTS, list.dump());
}

}  // namespace Quarn
