/*
 * Writes a played match as JSON, reads it back under strict limits and checks its score by playing
 * it again. Reading has two paths: a streaming reader that takes the usual document directly, and
 * a full parse that decides everything else and words the error. VerifyReplay deals from the
 * challenge's seed, applies a move only if the model agrees it is legal, and compares the claimed
 * score and trays with its own. PlayByBot makes documents by the same steps, so dealing must
 * happen at the same points in both. Limits that occur in both readers have to change together.
 */
#include "game/rules/Replay.h"

#include <nlohmann/json.hpp>

#include "game/rules/BlockAngle.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/MatchModel.h"

namespace Quarn {

namespace {

using Json = nlohmann::json;

ReplayRead Refused(std::string error) { return {std::nullopt, std::move(error)}; }

// An integer field within [lo, hi]; false for anything else (a float, a string, out of range).
bool IntField(const Json& node, const char* key, int64_t lo, int64_t hi, int& out) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_number_integer()) return false;
    // A number above hi is turned into hi + 1 before the signed cast, so a huge unsigned value
    // cannot wrap to a negative one: with hi 2147483647 it becomes 2147483648 and fails the range
    // test.
    const int64_t v = it->is_number_unsigned()
                          ? (it->get<uint64_t>() > uint64_t(hi) ? hi + 1 : int64_t(it->get<uint64_t>()))
                          : it->get<int64_t>();
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

bool StringField(const Json& node, const char* key, size_t maxSize, std::string& out) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_string()) return false;
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() > maxSize) return false;
    out = text;
    return true;
}

// Upper-case digits are refused, since Hex64 writes lower case and the hashes are compared as
// text.
bool IsHex16(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string MoveText(size_t index) { return "move " + std::to_string(index + 1); }

// Reads the common document (every field once, each of its form and in range, nothing else)
// straight into a ReplayDocument as the text is scanned, without a JSON tree: most of a check's
// time was the tree. Anything else (an unknown or repeated key, a value of another form or out
// of range, a syntax error) stops it, and ReadReplay's full reading decides and names the fault,
// so what it accepts is exactly what the full reading accepts, with the same values.
class CommonDocumentReader final : public nlohmann::json_sax<Json> {
public:
    ReplayDocument document;

    // The text can be valid JSON and still lack fields, so the parse's success alone is not
    // enough.
    bool Complete() const { return m_Depth == 0 && m_Seen == kAllFields; }

    // Returning false from a handler stops sax_parse, which then returns false and sends
    // ReadReplay to its full parse.
    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t v) override { return Integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return v <= uint64_t(INT64_MAX) && Integer(int64_t(v)); }
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool string(string_t& text) override {
        // Strings belong only at the top level, as all four fields of a move are integers; 64 is
        // the length ReadReplay allows as well.
        if (m_Depth != 1 || text.size() > 64) return false;
        switch (m_Field) {
            case kFormat:
                return text == ReplayDocument::kFormat;
            case kChallenge:
                document.challenge = std::move(text);
                return true;
            case kHash:
                if (!IsHex16(text)) return false;
                document.documentHash = std::move(text);
                return true;
            default:
                return false;
        }
    }

    bool start_object(size_t) override {
        // An object may open as the document itself or as an element of moves while there is room.
        // One nested inside a field or a move finds depth 1 or 3 and is refused.
        if (m_Depth == 0 || (m_Depth == 2 && document.moves.size() < ReplayDocument::kMaxMoves)) {
            if (m_Depth == 2) {
                // The move is appended before its fields arrive, so Integer can write into
                // moves.back().
                document.moves.emplace_back();
                m_MoveSeen = 0;
            }
            ++m_Depth;
            return true;
        }
        return false;
    }

    bool key(string_t& name) override {
        if (m_Depth == 1) return Claim(TopField(name), m_Seen, m_Field);
        return m_Depth == 3 && Claim(MoveField(name), m_MoveSeen, m_MoveField);
    }

    bool end_object() override {
        // A move that closes with a field missing stops the reader: slot, angle and x alone give
        // 7, not 15.
        if (m_Depth == 3 && m_MoveSeen != kAllMoveFields) return false;
        --m_Depth;
        return true;
    }

    bool start_array(size_t) override {
        // moves is the only array allowed, so end_array can set depth 1 without remembering where
        // it came from.
        if (m_Depth != 1 || m_Field != kMoves) return false;
        m_Depth = 2;
        return true;
    }

    bool end_array() override {
        m_Depth = 1;
        return true;
    }

private:
    // Each field is one bit, so m_Seen can hold the set of keys met. A new field needs the next
    // power of two and a larger kAllFields, now 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
    enum Field {
        kNone = 0,
        kFormat = 1,
        kVersion = 2,
        kChallenge = 4,
        kHash = 8,
        kMoves = 16,
        kScore = 32,
        kTrays = 64
    };
    static constexpr int kAllFields = 127;
    enum MoveFieldBit { kSlot = 1, kAngle = 2, kX = 4, kY = 8 };
    static constexpr int kAllMoveFields = 15;

    static int TopField(const std::string& name) {
        if (name == "format") return kFormat;
        if (name == "version") return kVersion;
        if (name == "challenge") return kChallenge;
        if (name == "documentHash") return kHash;
        if (name == "moves") return kMoves;
        if (name == "score") return kScore;
        if (name == "trays") return kTrays;
        return kNone;
    }
    static int MoveField(const std::string& name) {
        if (name == "slot") return kSlot;
        if (name == "angle") return kAngle;
        if (name == "x") return kX;
        if (name == "y") return kY;
        return kNone;
    }
    // A known field met for the first time becomes the one whose value comes next.
    static bool Claim(int field, int& seen, int& current) {
        // A repeated key is refused because its bit is already set; otherwise a second value would
        // overwrite the first, or a second moves array would add to it.
        if (field == kNone || (seen & field)) return false;
        seen |= field;
        current = field;
        return true;
    }

    // The ranges are those ReadReplay passes to IntField. Wider ones here would accept documents
    // the full parse refuses; narrower ones would only cost time.
    bool Integer(int64_t v) {
        if (m_Depth == 1) {
            if (m_Field == kVersion) return v == ReplayDocument::kVersion;
            if ((m_Field != kScore && m_Field != kTrays) || v < 0 || v > INT32_MAX) return false;
            (m_Field == kScore ? document.score : document.trays) = int(v);
            return true;
        }
        if (m_Depth != 3) return false;
        ReplayMove& move = document.moves.back();
        if (m_MoveField == kSlot || m_MoveField == kAngle) {
            if (v < INT32_MIN || v > INT32_MAX) return false;
            (m_MoveField == kSlot ? move.slot : move.angle) = int(v);
            return true;
        }
        if (v < -1000 || v > 1000) return false;
        (m_MoveField == kX ? move.x : move.y) = int(v);
        return true;
    }

    int m_Depth = 0;  // 1: in the document, 2: in its moves, 3: in a move
    int m_Seen = 0, m_Field = kNone;
    int m_MoveSeen = 0, m_MoveField = kNone;
};

}  // namespace

// Writes the values as they are, without the range checks of ReadReplay. Json keeps object keys
// sorted, so the fields come out alphabetically, not in the order below, and equal documents give
// equal text.
std::string WriteReplay(const ReplayDocument& document) {
    Json moves = Json::array();
    for (const ReplayMove& m : document.moves)
        moves.push_back({{"slot", m.slot}, {"angle", m.angle}, {"x", m.x}, {"y", m.y}});
    Json root = {{"format", ReplayDocument::kFormat},
                 {"version", ReplayDocument::kVersion},
                 {"challenge", document.challenge},
                 {"documentHash", document.documentHash},
                 {"moves", std::move(moves)},
                 {"score", document.score},
                 {"trays", document.trays}};
    return root.dump();
}

ReplayRead ReadReplay(std::string_view text) {
    if (text.size() > ReplayDocument::kMaxBytes)
        return Refused("bad form: the document is " + std::to_string(text.size()) + " bytes, more than " +
                       std::to_string(ReplayDocument::kMaxBytes));
    // If the reader stops early, its partly filled document is dropped and the text is parsed
    // again from the start.
    CommonDocumentReader common;
    if (Json::sax_parse(text.begin(), text.end(), &common) && common.Complete())
        return {std::move(common.document), {}};
    // A deep document is refused while it is read: the parse itself must not recurse without end.
    bool tooDeep = false;
    const Json::parser_callback_t bound = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > ReplayDocument::kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), tooDeep ? nullptr : bound);
    } catch (const Json::exception& e) {
        // Depth is reported first even when a syntax error follows it in the text.
        if (tooDeep) return Refused("bad form: nested deeper than " + std::to_string(ReplayDocument::kMaxDepth));
        return Refused(std::string("bad form: not JSON (") + e.what() + ")");
    }
    if (tooDeep) return Refused("bad form: nested deeper than " + std::to_string(ReplayDocument::kMaxDepth));
    if (!root.is_object()) return Refused("bad form: not a JSON object");
    std::string format;
    if (!StringField(root, "format", 64, format) || format != ReplayDocument::kFormat)
        return Refused("bad form: \"format\" is not \"" + std::string(ReplayDocument::kFormat) + "\"");
    int version = 0;
    // Version is judged before the remaining fields, so a document of another version is named as
    // such and not blamed for fields this version expects.
    if (!IntField(root, "version", INT32_MIN, INT32_MAX, version)) return Refused("bad form: no integer \"version\"");
    if (version != ReplayDocument::kVersion)
        return Refused("unknown version: " + std::to_string(version) + " (this build reads version " +
                       std::to_string(ReplayDocument::kVersion) + ")");

    ReplayDocument doc;
    // Only the length is checked here; VerifyReplay decides whether the id names a day.
    if (!StringField(root, "challenge", 64, doc.challenge)) return Refused("bad form: no \"challenge\" id");
    if (!StringField(root, "documentHash", 64, doc.documentHash) || !IsHex16(doc.documentHash))
        return Refused("bad form: \"documentHash\" is not 16 hex digits");
    if (!IntField(root, "score", 0, INT32_MAX, doc.score)) return Refused("bad form: \"score\" is not a count");
    if (!IntField(root, "trays", 0, INT32_MAX, doc.trays)) return Refused("bad form: \"trays\" is not a count");
    auto moves = root.find("moves");
    if (moves == root.end() || !moves->is_array()) return Refused("bad form: no \"moves\" array");
    // Checked before reserve, so a long array cannot ask for more memory than kMaxMoves moves.
    if (moves->size() > ReplayDocument::kMaxMoves)
        return Refused("bad form: " + std::to_string(moves->size()) + " moves, more than " +
                       std::to_string(ReplayDocument::kMaxMoves));
    doc.moves.reserve(moves->size());
    for (size_t i = 0; i < moves->size(); ++i) {
        const Json& m = (*moves)[i];
        ReplayMove move;
        // Unlike in the streaming reader, extra keys pass unnoticed; only the four integers are
        // required.
        if (!m.is_object() || !IntField(m, "slot", INT32_MIN, INT32_MAX, move.slot) ||
            !IntField(m, "angle", INT32_MIN, INT32_MAX, move.angle) || !IntField(m, "x", -1000, 1000, move.x) ||
            !IntField(m, "y", -1000, 1000, move.y))
            return Refused("bad form: " + MoveText(i) + " is not {slot, angle, x, y} of integers");
        doc.moves.push_back(move);
    }
    return {std::move(doc), {}};
}

// Checks run from the document's identity to its moves and then its totals, and the first fault
// ends them. The verdict carries the score and trays of the last accepted move.
ReplayVerdict VerifyReplay(const ReplayDocument& document, const ReplayChallenge& challenge) {
    ReplayVerdict verdict;
    const auto fail = [&](int move, std::string reason) {
        // -1 marks a fault of the whole document; otherwise the index counts from 0, while
        // MoveText shows it from 1.
        verdict.badMove = move;
        verdict.reason = std::move(reason);
        return verdict;
    };
    if (!DailyChallenge::DayOfId(document.challenge))
        return fail(-1, "wrong day: \"" + document.challenge + "\" is not a daily challenge id");
    if (document.challenge != challenge.id)
        return fail(-1, "wrong day: the replay is of " + document.challenge + ", not " + challenge.id);
    if (document.documentHash != challenge.documentHash)
        return fail(-1, "tampered hash: the replay names challenge document " + document.documentHash +
                            ", this one is " + challenge.documentHash);

    // Seed, rules and records come from the challenge, never from the document, whose score and
    // trays are only compared at the end.
    MatchModel match(challenge.records, challenge.rules, {challenge.seed, challenge.opens});
    match.DealTray();
    for (size_t i = 0; i < document.moves.size(); ++i) {
        const ReplayMove& move = document.moves[i];
        const int index = int(i);
        // A legal move: its piece fits where it lies, so some tray piece fits. Only a move that
        // is not needs the checks below, in their order, to name its first fault.
        const TrayPiece* played = move.slot >= 0 && move.slot <= 2 ? &match.tray()[size_t(move.slot)] : nullptr;
        if (played && played->shape && move.angle == Degrees(played->angle) &&
            match.board().Fits(*played->shape, move.x, move.y)) {
            match.Place({move.slot, move.x, move.y});
            verdict.score = match.score();
            // The next tray is dealt as soon as the last piece is down, even if no move follows:
            // with three pieces in the first tray, three moves end with trays at 2.
            if (match.TrayEmpty()) match.DealTray();
            verdict.trays = match.traysDealt();
            continue;
        }
        if (move.slot < 0 || move.slot > 2)
            return fail(index, MoveText(i) + ": wrong slot " + std::to_string(move.slot) + " (slots are 0 to 2)");
        const TrayPiece& piece = match.tray()[size_t(move.slot)];
        // The end of the match is looked for first, because after it any move would also fail on
        // its slot, angle or cell, and that message would hide the cause.
        bool anyFits = false;
        for (const TrayPiece& p : match.tray()) anyFits = anyFits || (p.shape && match.board().FitsAnywhere(*p.shape));
        if (!anyFits) return fail(index, MoveText(i) + ": a move after the end (no tray piece fits the board)");
        if (!piece.shape)
            return fail(index, MoveText(i) + ": wrong slot " + std::to_string(move.slot) + " (it is empty)");
        if (move.angle != Degrees(piece.angle))
            return fail(index, MoveText(i) + ": wrong angle " + std::to_string(move.angle) + " (the piece lies at " +
                                   std::to_string(Degrees(piece.angle)) + ")");
        if (!match.board().Fits(*piece.shape, move.x, move.y))
            return fail(index, MoveText(i) + ": illegal cell (" + std::to_string(move.x) + ", " +
                                   std::to_string(move.y) + ") for slot " + std::to_string(move.slot));
        match.Place({move.slot, move.x, move.y});
        verdict.score = match.score();
        if (match.TrayEmpty()) match.DealTray();
        verdict.trays = match.traysDealt();
    }
    // Needed for a replay without moves, where the loop never set them: score 0, trays 1.
    verdict.score = match.score();
    verdict.trays = match.traysDealt();
    if (document.score != verdict.score)
        return fail(
            -1, "score " + std::to_string(document.score) + " claimed, " + std::to_string(verdict.score) + " computed");
    if (document.trays != verdict.trays)
        return fail(
            -1, "trays " + std::to_string(document.trays) + " claimed, " + std::to_string(verdict.trays) + " dealt");
    verdict.ok = true;
    return verdict;
}

ReplayVerdict VerifyReplayText(std::string_view text, const ReplayChallenge& challenge) {
    ReplayRead read = ReadReplay(text);
    if (!read.document) {
        ReplayVerdict verdict;
        verdict.reason = read.error;
        return verdict;
    }
    return VerifyReplay(*read.document, challenge);
}

ReplayDocument PlayByBot(const ReplayChallenge& challenge, BotPolicy policy, engine::Random& random, size_t maxMoves,
                         BitBoard* finalBoard) {
    // random feeds the bot alone; the match deals from the challenge's seed, as in VerifyReplay.
    MatchModel match(challenge.records, challenge.rules, {challenge.seed, challenge.opens});
    ReplayDocument doc{.challenge = challenge.id, .documentHash = challenge.documentHash};
    match.DealTray();
    // Ends at maxMoves or at a dead end; VerifyReplay takes either, as it does not ask for a
    // finished match.
    while (doc.moves.size() < maxMoves) {
        const Placement p = PlacementBot::Choose(policy, match.board(), match.trayShapes(), random);
        if (!p.found()) break;
        // Recorded before Place, which empties the slot and would leave the angle at 0.
        doc.moves.push_back({p.slot, Degrees(match.tray()[size_t(p.slot)].angle), p.x, p.y});
        match.Place(p);
        if (match.TrayEmpty()) match.DealTray();
    }
    doc.score = match.score();
    doc.trays = match.traysDealt();
    if (finalBoard) *finalBoard = match.board();
    return doc;
}

}  // namespace Quarn
