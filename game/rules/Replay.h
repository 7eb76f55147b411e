// Replay is the record of one daily match as it was played, and its check. A replay document is
// versioned JSON (docs/daily.md gives it field by field):
//
//   {"format": "quarn-replay", "version": 1, "challenge": "daily-2027-01-03",
//    "documentHash": "<16 hex digits>", "moves": [{"slot": 0, "angle": 90, "x": 3, "y": 4}, ...],
//    "score": 412, "trays": 21}
//
// Each move is a tray slot, the angle its piece lay at and the board cell that cell 0 of the
// piece covered. `trays` counts the trays dealt when the document was written. A document is
// outside input: ReadReplay bounds its size (256 KiB), nesting (8 levels) and moves (4,096)
// and checks every field's form and range before any of it is used.
//
// VerifyReplay plays a document again on the rules core alone (a MatchModel dealt from the
// challenge's seed and spawn data) and names the first thing wrong with it. Plain functions; a
// document is a plain value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/BitBoard.h"
#include "game/rules/BlockSpawnData.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/SpawnByTurnRule.h"

namespace Quarn {

struct ReplayMove {
    int slot = 0;      // 0 ... 2
    int angle = 0;     // degrees: 0, 90, 180 or 270
    int x = 0, y = 0;  // the board cell of the piece's cell 0
    bool operator==(const ReplayMove&) const = default;
};

struct ReplayDocument {
    static constexpr std::string_view kFormat = "quarn-replay";
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxMoves = 4096;
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr int kMaxDepth = 8;

    std::string challenge;     // "daily-YYYY-MM-DD"
    std::string documentHash;  // the challenge document's hash (DailyChallenge::DocumentHash)
    std::vector<ReplayMove> moves;
    int score = 0;
    int trays = 0;
    bool operator==(const ReplayDocument&) const = default;
};

struct ReplayRead {
    std::optional<ReplayDocument> document;
    std::string error;  // why there is none: "bad form: ...", "unknown version: ..."
};

// What a replay is checked against: the challenge as this build defines it.
struct ReplayChallenge {
    std::string id;            // the day expected ("daily-YYYY-MM-DD")
    std::string documentHash;  // of the shipped challenge document
    uint64_t seed = 0;
    std::span<const BlockSpawnData> records;  // fresh, one per shape in catalogue order
    std::span<const SpawnByTurnRule> rules;   // the challenge's road map
    int opens = 0;                            // the star chance's app opens, fixed by the challenge
};

struct ReplayVerdict {
    bool ok = false;
    int score = 0;       // what the moves score, as far as they were played
    int trays = 0;       // trays dealt
    int badMove = -1;    // the first bad move's index; -1 when the fault is not a move's
    std::string reason;  // empty when ok
};

// The document as compact JSON.
std::string WriteReplay(const ReplayDocument& document);
ReplayRead ReadReplay(std::string_view text);
// Plays the moves on a fresh match of the challenge: ok when the document names this challenge,
// every move is legal and the score and trays it claims are those computed.
ReplayVerdict VerifyReplay(const ReplayDocument& document, const ReplayChallenge& challenge);
// ReadReplay, then VerifyReplay.
ReplayVerdict VerifyReplayText(std::string_view text, const ReplayChallenge& challenge);

// The challenge played on the rules core by a bot to its dead end (or `maxMoves`), recorded as
// a replay with its score and trays: what tests, benchmarks and tools replay. `finalBoard`, when
// given, gets the board as the last move left it.
ReplayDocument PlayByBot(const ReplayChallenge& challenge, BotPolicy policy, engine::Random& random,
                         size_t maxMoves = ReplayDocument::kMaxMoves, BitBoard* finalBoard = nullptr);

}  // namespace Quarn
