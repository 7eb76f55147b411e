// The replay a shared link carries: packed and unpacked back to the same run, short enough for
// a link, and every kind of damaged or foreign fragment refused with its reason, never a crash.
#include "game/rules/ReplayLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Random.h"

namespace {

using namespace Quarn::ReplayLink;
using Quarn::ReplayDocument;

// The same seed gives the same run, so copies made with equal arguments differ only where a test
// edits them. Braces draw slot, angle, x and y in that order. The upper bound of Range is left
// out: slots are 0 to 2, angles 0 to 270 in quarter turns, cells 0 to 9.
ReplayDocument RandomRun(size_t moves, uint64_t seed = 3) {
    engine::Random random(seed);
    ReplayDocument r{"daily-2027-01-03", "0123456789abcdef", {}, 412, 21};
    for (size_t i = 0; i < moves; ++i)
        r.moves.push_back({random.Range(0, 3), random.Range(0, 4) * 90, random.Range(0, 10), random.Range(0, 10)});
    return r;
}

TEST(ReplayLink, PacksARunAndUnpacksTheSameRun) {
    std::vector<ReplayDocument> runs = {RandomRun(0), RandomRun(1), RandomRun(60), RandomRun(kMaxMoves)};
    // A run at the low end: an all-zero hash, zero counts, and moves with the highest and lowest
    // cells.
    runs.push_back({"daily-2000-01-01", "0000000000000000", {{2, 270, 9, 9}, {0, 0, 0, 0}}, 0, 0});
    // 2149-06-06 is day 65,535 after 1970-01-01, the last day two bytes can hold; score and trays
    // are at their largest too.
    runs.push_back({"daily-2149-06-06", "ffffffffffffffff", {{1, 90, 5, 3}}, INT32_MAX, INT32_MAX});
    runs.push_back({"daily-2028-02-29", "fedcba9876543210", RandomRun(7).moves, 99, 3});
    for (const ReplayDocument& run : runs) {
        const std::string fragment = Pack(run);
        ASSERT_FALSE(fragment.empty()) << run.challenge << " " << run.moves.size();
        EXPECT_LE(fragment.size(), kPrefix.size() + kMaxFragmentChars);
        // The leading # is optional: here it is added, while the refused fragments below mostly
        // come without it and still get past the prefix.
        const Unpacked back = Unpack("#" + fragment);
        ASSERT_TRUE(back.replay) << back.error;
        EXPECT_EQ(*back.replay, run);
    }
    EXPECT_LT(Pack(RandomRun(60)).size(), 300u) << "a 60-move run fits a link";
}

TEST(ReplayLink, RefusesToPackWhatNoLinkCanCarry) {
    // Each copy gets exactly one fault, so an empty result can be put down to that fault. The run
    // of kMaxMoves + 1 is one move past the longest run packed above.
    ReplayDocument badSlot = RandomRun(2), badCell = RandomRun(2), badAngle = RandomRun(2), badDay = RandomRun(2),
                   badHash = RandomRun(2), tooMany = RandomRun(kMaxMoves + 1), negative = RandomRun(1);
    badSlot.moves[1].slot = 3;
    badCell.moves[0].x = 10;
    badAngle.moves[0].angle = 45;
    badDay.challenge = "daily-2027-02-30";
    badHash.documentHash = "0123456789ABCDEF";
    negative.score = -1;
    for (const ReplayDocument& r : {badSlot, badCell, badAngle, badDay, badHash, tooMany, negative})
        EXPECT_EQ(Pack(r), "") << r.challenge;
}

// PrintTo makes gtest show the case's name in its output instead of the raw members.
struct BadFragment {
    const char* name;
    std::string fragment;
    std::string reason;
    friend void PrintTo(const BadFragment& c, std::ostream* os) { *os << c.name; }
};

// A valid record's bytes, changed by `edit`, packed back with a right check unless told.
std::string Forged(void (*edit)(std::vector<uint8_t>&), bool fixCheck = true) {
    // With 5 moves the record is 24 bytes: version at 0, day at 1 and 2, hash at 3 to 10, score
    // 412 at 11 and 12, trays at 13, move count at 14, moves at 15 to 21, then two check bytes.
    // The edits rely on these offsets, so changing RandomRun's score, trays or move count can
    // shift them.
    std::vector<uint8_t> bytes = *Base64UrlDecode(Pack(RandomRun(5)).substr(kPrefix.size()));
    const std::vector<uint8_t> check(bytes.end() - 2, bytes.end());
    bytes.resize(bytes.size() - 2);
    edit(bytes);
    if (!fixCheck) {
        bytes.insert(bytes.end(), check.begin(), check.end());
    } else {
        // Two running sums modulo 255; the comma makes b add the a just updated. Bytes 1 and 2
        // give a = 3 and b = 4. Without a matching check, every edit would be refused for its
        // check and the later reasons never reached.
        uint32_t a = 0, b = 0;
        for (uint8_t v : bytes) a = (a + v) % 255, b = (b + a) % 255;
        bytes.push_back(uint8_t(a));
        bytes.push_back(uint8_t(b));
    }
    return std::string(kPrefix) + Base64UrlEncode(bytes);
}

std::vector<BadFragment> BadFragments() {
    const std::string good = Pack(RandomRun(5));
    std::string flipped = good;
    // Fourth from the end is the top six bits of the last move byte, so the moves change and the
    // check bytes stay as they were.
    flipped[flipped.size() - 4] = flipped[flipped.size() - 4] == 'A' ? 'B' : 'A';
    return {
        {"Empty", "", "not a replay link"},
        {"OtherFragment", "#section-2", "not a replay link"},
        {"TooLong", std::string(kPrefix) + std::string(kMaxFragmentChars + 1, 'A'), "too long"},
        {"BadAlphabet", good.substr(0, 12) + "+/" + good.substr(14), "not base64url"},
        {"Padding", good + "==", "not base64url"},
        {"LoneCharacter", std::string(kPrefix) + "A", "not base64url"},
        {"Truncated", good.substr(0, good.size() - 8), "truncated"},
        {"HeaderOnly", std::string(kPrefix) + "AQ", "truncated"},
        {"BeforeTheDailies", Forged([](std::vector<uint8_t>& b) { b[1] = 0, b[2] = 0; }),
         "no daily on daily-1970-01-01"},
        {"WrongVersion", Forged([](std::vector<uint8_t>& b) { b[0] = 2; }), "unknown version 2"},
        {"ChangedBit", flipped, "check does not match"},
        {"ChangedScoreOldCheck", Forged([](std::vector<uint8_t>& b) { b[11] ^= 1; }, false), "check does not match"},
        {"TrailingBytes", Forged([](std::vector<uint8_t>& b) { b.push_back(0); }), "trailing bytes"},
        {"TooManyMoves", Forged([](std::vector<uint8_t>& b) {
             // The count is stored seven bits at a time, lowest first: 0x81 gives 1 and announces
             // another byte, 0x40 gives 64 * 128 = 8,192. A move takes 11 bits: two for the slot,
             // two for the angle, seven for the cell. Five moves fill 55 of 56 bits, which leaves
             // the top bit of the last byte as the stray one.
             b[14] = 0x81, b.insert(b.begin() + 15, 0x40);  // 8,193 moves
         }),
         "too many moves"},
        {"NoSuchSlot", Forged([](std::vector<uint8_t>& b) { b[15] |= 3; }), "move 1: no tray slot 3"},
        {"NoSuchCell", Forged([](std::vector<uint8_t>& b) { b[15] |= 0xf0, b[16] |= 0x07; }),
         "move 1: no board cell 127"},
        {"StrayPadding", Forged([](std::vector<uint8_t>& b) { b.back() |= 0x80; }), "stray bits after the moves"},
    };
}

class RefusedFragment : public testing::TestWithParam<BadFragment> {};

// The reason is compared whole, so these cases also fix the order of the checks: a fragment with
// several faults must report the expected one.
TEST_P(RefusedFragment, IsRefusedWithItsReason) {
    const Unpacked u = Unpack(GetParam().fragment);
    EXPECT_FALSE(u.replay);
    EXPECT_EQ(u.error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Fragments, RefusedFragment, testing::ValuesIn(BadFragments()), testing_support::CaseName());

}  // namespace
