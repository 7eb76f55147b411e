// LeaderboardAnswers reads what the score service sends back. Every answer is outside input: a
// body is read only up to kMaxBody and kMaxDepth levels, and each field is checked for its form
// (ids and tokens of lower-case hex digits of their length, names of the characters a drawn name
// holds, ranks and scores in range, lists no longer than the service sends) before it is used.
// An answer that fails any check is refused whole, with the reason, never partly taken.
//
// Plain functions without state; the client logs the reason and treats the answer as none.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Leaderboard {

inline constexpr size_t kMaxBody = 64 * 1024;
inline constexpr int kMaxDepth = 4;
inline constexpr size_t kMaxNameBytes = 48;
inline constexpr int kMaxRank = 1'000'000'000;
inline constexpr int kMaxScore = 1'000'000'000;
inline constexpr size_t kMaxTopRows = 100;
inline constexpr size_t kMaxAroundRows = 11;  // five above, the player, five below

struct Row {
    int rank = 0;
    std::string name;
    int score = 0;
    bool me = false;
    bool operator==(const Row&) const = default;
};

struct Registration {
    std::string id, token, name;
};

struct Submitted {
    int rank = 0, score = 0, entries = 0;
};

struct Top {
    int entries = 0;
    std::vector<Row> rows;
};

struct Around {
    int entries = 0;
    std::optional<int> rank;  // none: no entry that day
    int score = 0;
    std::vector<Row> rows;
};

// A checked answer, or why it was refused.
template <class T>
struct Answer {
    std::optional<T> value;
    std::string error;
};

bool IsHex(std::string_view text, size_t length);
// Printable ASCII letters, digits, spaces and the marks - ' . _, 1 to kMaxNameBytes long, no
// leading or trailing space.
bool IsPlayerName(std::string_view text);

Answer<Registration> ReadRegistration(std::string_view body);
// The renamed player: its id must be `id`.
Answer<Registration> ReadRename(std::string_view body, std::string_view id);
Answer<Submitted> ReadSubmitted(std::string_view body);
Answer<Top> ReadTop(std::string_view body, std::string_view date);
Answer<Around> ReadAround(std::string_view body, std::string_view date);
// The "error" word of an error answer, when it is one (a lower-case word of at most 32 letters
// and '_'); empty otherwise.
std::string ErrorReason(std::string_view body);

}  // namespace Vantor::Leaderboard
