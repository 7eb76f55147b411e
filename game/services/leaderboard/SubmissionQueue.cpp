/*
 * Keeps the waiting results as one JSON array in a single preference string. No list stays in
 * memory between calls: adding and removing both load the stored text, edit the resulting vector
 * and write the whole list back. Loading filters each item, so whatever it skips is gone from the
 * store after the next write.
 */
#include "game/services/leaderboard/SubmissionQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/rules/DailyChallenge.h"

namespace Vantor::Leaderboard {

namespace {

using nlohmann::json;
using Quarn::Logger;
using Quarn::PrefsUtils;

// 8 * (61440 + 64) = 492032 bytes, the bound Load hands to the parser.
constexpr size_t kMaxStoredBytes = SubmissionQueue::kMaxEntries * (SubmissionQueue::kMaxReplayBytes + 64);

// An empty list deletes the key, which Load then reads as an empty queue. Saving is left to the
// callers.
void Store(const std::vector<Submission>& entries) {
    if (entries.empty()) return PrefsUtils::DeleteKey(SubmissionQueue::PREFS_LEADERBOARD_QUEUE);
    json list = json::array();
    for (const Submission& s : entries) list.push_back({{"date", s.date}, {"replay", s.replay}});
    PrefsUtils::SetString(SubmissionQueue::PREFS_LEADERBOARD_QUEUE, list.dump());
}

// The order of the tests matters: get_ref throws on a value of another type, so is_string must
// pass first.
bool IsEntry(const json& item) {
    if (!item.is_object()) return false;
    auto date = item.find("date");
    auto replay = item.find("replay");
    return date != item.end() && date->is_string() &&
           Quarn::DailyChallenge::ParseDate(date->get_ref<const std::string&>()) && replay != item.end() &&
           replay->is_string() && !replay->get_ref<const std::string&>().empty() &&
           replay->get_ref<const std::string&>().size() <= SubmissionQueue::kMaxReplayBytes;
}

}  // namespace

std::vector<Submission> SubmissionQueue::Load() {
    std::vector<Submission> entries;
    if (!PrefsUtils::HasKey(PREFS_LEADERBOARD_QUEUE)) return entries;
    std::string error;
    const json list =
        Quarn::JsonDocument::Parse(PrefsUtils::GetString(PREFS_LEADERBOARD_QUEUE, ""), &error, kMaxStoredBytes, 3);
    if (!list.is_array()) {
        // An empty error here means the text parsed but holds something other than an array.
        Logger::e("Leaderboard: the stored queue of scores to send is unreadable (" +
                  (error.empty() ? std::string("not a list") : error) + "); it is ignored");
        return entries;
    }
    size_t skipped = 0;
    for (const json& item : list) {
        // Of ten good entries the first eight are kept and two count as skipped.
        if (!IsEntry(item) || entries.size() >= kMaxEntries) {
            ++skipped;
            continue;
        }
        entries.push_back({item["date"].get<std::string>(), item["replay"].get<std::string>()});
    }
    if (skipped > 0) Logger::e("Leaderboard: " + std::to_string(skipped) + " stored scores to send were unreadable");
    return entries;
}

void SubmissionQueue::Add(std::string_view date, std::string_view replay) {
    if (!Quarn::DailyChallenge::ParseDate(date) || replay.empty() || replay.size() > kMaxReplayBytes) {
        Logger::e("Leaderboard: the result of " + std::string(date.substr(0, 10)) +
                  " cannot be sent (its replay is missing or too large)");
        return;
    }
    std::vector<Submission> entries = Load();
    // Erasing before appending moves a repeated day to the end: days 1, 2, 3 with 1 added again
    // become 2, 3, 1.
    std::erase_if(entries, [&](const Submission& s) { return s.date == date; });
    entries.push_back({std::string(date), std::string(replay)});
    if (entries.size() > kMaxEntries) {
        Logger::w("Leaderboard: more than " + std::to_string(kMaxEntries) +
                  " scores wait to be sent; the oldest is dropped");
        entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(entries.size() - kMaxEntries));
    }
    Store(entries);
}

void SubmissionQueue::Remove(const Submission& sent) {
    std::vector<Submission> entries = Load();
    const size_t before = entries.size();
    // Date and replay must both match, so a newer replay stored for that day meanwhile stays
    // queued.
    std::erase_if(entries, [&](const Submission& s) { return s == sent; });
    if (entries.size() == before) return;
    Store(entries);
    PrefsUtils::Save();
}

}  // namespace Vantor::Leaderboard
