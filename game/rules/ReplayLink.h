// ReplayLink packs a daily's replay into the fragment of a page address, so a shared link
// carries the run itself: "replay=" and then base64url (no padding) of a small binary record.
//
// It carries a whole replay document (game/rules/Replay.h). The record, version 1, in order:
// the version byte (1); the challenge's day as a 16-bit count of days since 1970-01-01; the
// challenge document's 64-bit hash; the final score, the trays dealt and the move count as
// LEB128 varints; the moves as a bit stream, 11 bits each, lowest bit first (the tray slot in 2
// bits, the quarter turns in 2, the board cell of the piece's cell 0 as x * 10 + y in 7),
// padded to a whole byte with zeros; and a Fletcher-16 check of everything before it. Numbers
// of several bytes are little-endian. A 60-move replay is about 100 bytes, 134 characters.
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

#include "game/rules/Replay.h"

namespace Quarn::ReplayLink {

inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kMaxMoves = ReplayDocument::kMaxMoves;
// A whole 4,096-move replay, with room to spare: about 7,500 characters.
inline constexpr size_t kMaxFragmentChars = 8192;
inline constexpr std::string_view kPrefix = "replay=";

// The fragment (without "#"); empty when the document cannot be packed (not a daily id of a day
// from 1970 to 2149, a hash that is not 16 hex digits, a move out of range, more than kMaxMoves
// moves, a negative score or tray count).
std::string Pack(const ReplayDocument& replay);

struct Unpacked {
    std::optional<ReplayDocument> replay;
    std::string error;  // why not, when there is no replay
};
// The replay a fragment (with or without its leading "#") carries.
Unpacked Unpack(std::string_view fragment);

// Base64url without padding, as the fragment uses it.
std::string Base64UrlEncode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text);

}  // namespace Quarn::ReplayLink
