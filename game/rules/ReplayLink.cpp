/*
 * Turns a replay document into one line of link text and back. Pack checks each field, lays the
 * numbers out as bytes, appends a checksum over them and encodes the lot in base64url behind the
 * prefix. Unpack goes the other way and settles length, version, layout and checksum before it
 * reads a single move. Both sides must agree on field order and on low bits first, so a change to
 * one needs the same change in the other. Neither plays the moves: a document that unpacks is well
 * formed, not proved legal.
 */
#include "game/rules/ReplayLink.h"

#include "game/rules/DailyChallenge.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace Quarn::ReplayLink {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kBoardSide = 10;
// Two bits of slot, two of quarter turns and seven of cell; the highest cell, 99, fits below 128.
constexpr int kMoveBits = 11;
// The day is written in two bytes, so a larger count would lose its top bits.
constexpr int kMaxDays = 0xffff;

// The second sum adds up the running first sum, so the result depends on byte order as well as
// values: 1, 2 gives a = 3, b = 4, hence 0x0403. Unpack passes a count that leaves out the two
// stored check bytes.
uint16_t Fletcher16(const std::vector<uint8_t>& bytes, size_t count) {
    uint32_t a = 0, b = 0;
    for (size_t i = 0; i < count; ++i) {
        a = (a + bytes[i]) % 255;
        b = (b + a) % 255;
    }
    return uint16_t(b << 8 | a);
}

// Low seven bits go first, with the high bit set on every byte but the last: 300 becomes 0xAC
// 0x02.
void PutVarint(std::vector<uint8_t>& out, uint32_t value) {
    while (value >= 0x80) {
        out.push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(uint8_t(value));
}

// Reads bytes in order; every read says whether the bytes were there.
struct Reader {
    // Held by reference, so the vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool Byte(uint8_t& v) {
        if (at >= bytes.size()) return false;
        v = bytes[at++];
        return true;
    }
    // A count above 4 would shift past the 32-bit result.
    bool Little(uint32_t& v, int count) {
        v = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            v |= uint32_t(b) << (8 * i);
        }
        return true;
    }
    // At most five bytes, and the value within 32 bits.
    bool Varint(uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b;
            if (!Byte(b)) return false;
            // The fifth byte supplies bits 28 to 31 only; its next three bits would fall outside
            // the value.
            if (shift == 28 && (b & 0x70)) return false;
            v |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
};

// The 64-bit value of 16 hex digits; none for anything else.
std::optional<uint64_t> HashValue(std::string_view hex) {
    if (hex.size() != 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : hex) {
        // Capital A to F count as bad digits.
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v << 4 | uint64_t(d);
    }
    return v;
}

}  // namespace

std::string Base64UrlEncode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        buffer = buffer << 8 | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 63]);
        }
    }
    // Two or four bits can be left over; they fill the top of a last character, with zeros below.
    // The single byte 0xFF gives "_w".
    if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 63]);
    return out;
}

std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;  // no length of whole bytes ends so
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '-')
            v = 62;
        else if (c == '_')
            v = 63;
        if (v < 0) return std::nullopt;
        // At most 12 bits are pending here, so the mask drops only bits already written out.
        buffer = (buffer << 6 | uint32_t(v)) & 0xffffff;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(buffer >> bits));
        }
    }
    // Without this, "_x" would decode to the same byte as "_w".
    if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;  // stray bits: not ours
    return out;
}

std::string Pack(const ReplayDocument& replay) {
    const std::optional<CalendarDay> day = DailyChallenge::DayOfId(replay.challenge);
    const std::optional<uint64_t> hash = HashValue(replay.documentHash);
    // An unreadable id becomes -1, which the range test below refuses.
    const int64_t days = day ? DailyChallenge::DayNumber(*day) : -1;
    if (days < 0 || days > kMaxDays || !hash || replay.score < 0 || replay.trays < 0 || replay.moves.size() > kMaxMoves)
        return {};
    std::vector<uint8_t> bytes{kVersion, uint8_t(days), uint8_t(days >> 8)};
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(*hash >> (8 * i)));
    PutVarint(bytes, uint32_t(replay.score));
    PutVarint(bytes, uint32_t(replay.trays));
    PutVarint(bytes, uint32_t(replay.moves.size()));
    uint32_t buffer = 0;
    int bits = 0;
    for (const ReplayMove& m : replay.moves) {
        // Division truncates, so 45 would pass as 0 turns but for the remainder test, and -90 is
        // caught as -1 turns.
        const int turns = m.angle / 90;
        if (m.slot < 0 || m.slot > 2 || m.x < 0 || m.x >= kBoardSide || m.y < 0 || m.y >= kBoardSide ||
            m.angle % 90 != 0 || turns < 0 || turns > 3)
            return {};
        // Slot 2, angle 90, x 3, y 4 gives 2 + 4 + 34 * 16 = 550.
        const uint32_t code = uint32_t(m.slot) | uint32_t(turns) << 2 | uint32_t(m.x * kBoardSide + m.y) << 4;
        buffer |= code << bits;
        bits += kMoveBits;
        while (bits >= 8) {
            bytes.push_back(uint8_t(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) bytes.push_back(uint8_t(buffer));
    const uint16_t check = Fletcher16(bytes, bytes.size());
    bytes.push_back(uint8_t(check));
    bytes.push_back(uint8_t(check >> 8));
    return std::string(kPrefix) + Base64UrlEncode(bytes);
}

Unpacked Unpack(std::string_view fragment) {
    auto refuse = [](std::string why) { return Unpacked{std::nullopt, std::move(why)}; };
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    // Tested before decoding, so an overlong text costs no allocation.
    if (fragment.size() > kPrefix.size() + kMaxFragmentChars) return refuse("too long");
    if (fragment.substr(0, kPrefix.size()) != kPrefix) return refuse("not a replay link");
    fragment.remove_prefix(kPrefix.size());
    std::optional<std::vector<uint8_t>> decoded = Base64UrlDecode(fragment);
    if (!decoded) return refuse("not base64url");
    const std::vector<uint8_t>& bytes = *decoded;
    if (bytes.empty()) return refuse("truncated");
    if (bytes[0] != kVersion) return refuse("unknown version " + std::to_string(bytes[0]));
    // Keeps the subtraction below from wrapping round.
    if (bytes.size() < 3) return refuse("truncated");
    const size_t body = bytes.size() - 2;
    const uint16_t check = uint16_t(bytes[body] | bytes[body + 1] << 8);
    Reader r{bytes, 1};
    uint32_t days = 0, hashLow = 0, hashHigh = 0, score = 0, trays = 0, count = 0;
    // The reader's own bound is the whole vector, so a header that ran on into the check bytes is
    // caught by comparing with body.
    if (!r.Little(days, 2) || !r.Little(hashLow, 4) || !r.Little(hashHigh, 4) || !r.Varint(score) || !r.Varint(trays) ||
        !r.Varint(count) || r.at > body)
        return refuse("truncated");
    if (score > uint32_t(INT32_MAX)) return refuse("score out of range");
    if (trays > uint32_t(INT32_MAX)) return refuse("trays out of range");
    if (count > kMaxMoves) return refuse("too many moves");
    // Rounded up to whole bytes: one move takes 2, sixty take 83. The two tests after it demand an
    // exact fit, which keeps the move loop's unchecked indexing inside the body.
    const size_t moveBytes = (size_t(count) * kMoveBits + 7) / 8;
    if (r.at + moveBytes > body) return refuse("truncated");
    if (r.at + moveBytes < body) return refuse("trailing bytes");
    if (Fletcher16(bytes, body) != check) return refuse("check does not match");
    ReplayDocument replay;
    replay.challenge = DailyChallenge::IdFor(DailyChallenge::FromDayNumber(days));
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    replay.documentHash = DailyChallenge::Hex64(uint64_t(hashHigh) << 32 | hashLow);
    replay.score = int(score);
    replay.trays = int(trays);
    replay.moves.reserve(count);
    uint32_t buffer = 0;
    int bits = 0;
    for (uint32_t i = 0; i < count; ++i) {
        while (bits < kMoveBits) {
            buffer |= uint32_t(bytes[r.at++]) << bits;
            bits += 8;
        }
        const uint32_t code = buffer & ((1u << kMoveBits) - 1);
        buffer >>= kMoveBits;
        bits -= kMoveBits;
        // The fields can hold slot 3 and cells 100 to 127, which are refused next; all four turn
        // values are valid. Code 550 comes back as slot 2, one turn and cell 34, so x 3, y 4.
        const int slot = int(code & 3), turns = int(code >> 2 & 3), cell = int(code >> 4);
        if (slot > 2) return refuse("move " + std::to_string(i + 1) + ": no tray slot " + std::to_string(slot));
        if (cell >= kBoardSide * kBoardSide)
            return refuse("move " + std::to_string(i + 1) + ": no board cell " + std::to_string(cell));
        replay.moves.push_back({slot, turns * 90, cell / kBoardSide, cell % kBoardSide});
    }
    // What remains is the last byte's padding, which Pack leaves zero.
    if (buffer != 0) return refuse("stray bits after the moves");
    if (!DailyChallenge::DayOfId(replay.challenge)) return refuse("no daily on " + replay.challenge);
    return {std::move(replay), {}};
}

}  // namespace Quarn::ReplayLink
