// SubmissionQueue is what the player's store keeps of the daily results still to be sent to
// the score service: each day's replay text, in the order the days ended. A daily's result is
// added in the same save that stores the result itself, so a kill at any moment either has
// both or neither; a sent or refused entry leaves only once its answer came.
//
// Plain static functions over PrefsUtils (the caller's save makes an Add durable; Remove saves
// at once). The stored list is outside input: unreadable entries are logged and skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Leaderboard {

struct Submission {
    std::string date;    // "YYYY-MM-DD"
    std::string replay;  // the replay document, exactly as the game wrote it
    bool operator==(const Submission&) const = default;
};

class SubmissionQueue {
public:
    SubmissionQueue() = delete;

    static constexpr const char* PREFS_LEADERBOARD_QUEUE = "prefs_leaderboard_queue";
    // The service takes a day's score until 36 h after the day: a week's results are plenty.
    static constexpr size_t kMaxEntries = 8;
    static constexpr size_t kMaxReplayBytes = 60 * 1024;  // under the service's 64 KiB

    static std::vector<Submission> Load();
    // Adds the day's replay (one entry a day: a second replaces the first); the oldest entries
    // go past kMaxEntries. Not saved: the caller's save writes it with the result.
    static void Add(std::string_view date, std::string_view replay);
    // Removes the entry of that day, if it is still the same replay, and saves.
    static void Remove(const Submission& sent);
    static size_t Length() { return Load().size(); }
};

}  // namespace Vantor::Leaderboard
