// ReplayLink packs a daily's replay into the fragment of a page address, so a shared link
// carries the run itself: "replay=" and then base64url (no padding) of a small binary record.
//
// The record, version 1, in order: the version byte (1); the day as a 16-bit count of days
// since 1970-01-01 (little-endian); the challenge document's hash cut to 32 bits
// (little-endian); the final score and the move count as LEB128 varints; the moves as a bit
// stream, 11 bits each, lowest bit first (the tray slot in 2 bits, the quarter turns in 2, the
// board cell of the piece's cell 0 as x * 10 + y in 7), padded to a whole byte with zeros; and
// a Fletcher-16 check of everything before it (little-endian). A 60-move replay is about 95
// bytes, 127 characters.
//
// A fragment comes from outside (anyone can type one): Unpack bounds its length, checks the
// alphabet, the version, every field's range and the check, and refuses anything else with
// the reason named. Pure functions; no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/BlockAngle.h"

namespace Quarn::ReplayLink {

inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kMaxMoves = 4096;  // as the replay document
// A whole 4,096-move replay, with room to spare: about 7,500 characters.
inline constexpr size_t kMaxFragmentChars = 8192;
inline constexpr std::string_view kPrefix = "replay=";

struct Move {
    int slot = 0;  // tray slot, 0 to 2
    BlockAngle angle = BlockAngle::ANGLE_0;
    int x = 0, y = 0;  // the board cell of the piece's cell 0
    bool operator==(const Move&) const = default;
};

struct Replay {
    std::string date;           // "2027-01-03"
    uint32_t documentHash = 0;  // the challenge document's hash, cut to 32 bits
    int32_t score = 0;
    std::vector<Move> moves;
    bool operator==(const Replay&) const = default;
};

// The fragment (without "#"); empty when the replay cannot be packed (a date outside 1970 to
// 2149, a move out of range, more than kMaxMoves moves, a negative score).
std::string Pack(const Replay& replay);

struct Unpacked {
    std::optional<Replay> replay;
    std::string error;  // why not, when there is no replay
};
// The replay a fragment (with or without its leading "#") carries.
Unpacked Unpack(std::string_view fragment);

// Base64url without padding, as the fragment uses it.
std::string Base64UrlEncode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text);

// Days since 1970-01-01 of a "YYYY-MM-DD" date, and back; none for anything else.
std::optional<int> DaysOf(std::string_view date);
std::string DateOf(int days);

}  // namespace Quarn::ReplayLink
