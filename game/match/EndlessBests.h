// EndlessBests is the player's own list of best endless results, kept on the device for the
// leaderboard screen: the ten best scores with the UTC day each was made. A result is stored in
// the same save as the loss that ends its match. The high score the game kept before the list
// existed is not lost: a store without the list starts it from that score, without a date.
//
// Plain static functions over PrefsUtils; the stored list is outside input (entries out of form
// or range are skipped).
#pragma once

#include <string>
#include <vector>

namespace Quarn {

class EndlessBests {
public:
    EndlessBests() = delete;

    static constexpr const char* PREFS_ENDLESS_BESTS = "prefs_endless_bests";
    static constexpr size_t kMaxEntries = 10;

    struct Entry {
        int score = 0;
        std::string date;  // "YYYY-MM-DD", or empty for the high score from before the list
        bool operator==(const Entry&) const = default;
    };

    // Best first; at most kMaxEntries.
    static std::vector<Entry> Load();
    // A finished endless match's score (not saved: the caller's save writes it with the loss).
    static void Record(int score, const std::string& date);
};

}  // namespace Quarn
