// A daily replay is checked by playing it again on the rules core: a replay of a played match
// is accepted with its score, and a tampered one is refused with the reason named, never a
// crash. The challenge is the shipped one (resources/daily.json and the shipped spawn data).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "ShippedDaily.h"
#include "engine/resources/TextResources.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/MatchModel.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

namespace Quarn {
namespace {

// Checks that a written replay is judged by playing its moves again, and that dates, ids and seeds
// of the daily challenge are stable. The greedy bot plays the fixed day to its end, which gives a
// genuine document. One test sends it through the text and the verifier unchanged, and the
// tampered cases each spoil one thing and expect a matching refusal. The last tests pin the date
// arithmetic and the seed that the challenge is built on.
constexpr CalendarDay kDay{2027, 1, 3};

// The day's match played by the greedy bot to its dead end, recorded move by move.
ReplayDocument PlayedReplay() {
    engine::Random unused(0);  // the greedy bot draws nothing
    return PlayByBot(testing_support::ShippedDaily().ChallengeFor(kDay), BotPolicy::Greedy, unused);
}

TEST(DailyReplay, APlayedMatchIsAcceptedWithItsScoreAndRoundTripsThroughItsText) {
    const ReplayDocument doc = PlayedReplay();
    // The tampered cases edit the first two moves, so a match that ended at once would make them
    // meaningless.
    ASSERT_GT(doc.moves.size(), 10u);
    ASSERT_GT(doc.score, 0);
    const std::string text = WriteReplay(doc);
    const ReplayRead read = ReadReplay(text);
    // Stops here on a failed read, since the next line dereferences the document.
    ASSERT_TRUE(read.document) << read.error;
    EXPECT_EQ(*read.document, doc);
    // The verifier gets its own newly built challenge, so nothing carries over from the one the
    // bot played.
    const ReplayVerdict verdict = VerifyReplayText(text, testing_support::ShippedDaily().ChallengeFor(kDay));
    EXPECT_TRUE(verdict.ok) << verdict.reason;
    EXPECT_EQ(verdict.score, doc.score);
}

struct Tampered {
    const char* name;
    // Takes the document by value, so a case can edit it freely without touching the played
    // original.
    std::function<std::string(ReplayDocument)> text;  // the played replay, tampered, as text
    const char* reason;                               // what the refusal must name
    // Counted from 0, while the reason text counts from 1: "move 2" goes with badMove 1.
    int badMove = -1;                                 // the move named, -1 for none
};
void PrintTo(const Tampered& c, std::ostream* os) { *os << c.name; }

// Changes the first match only. If the pattern is absent the text comes back as it was, the replay
// is then accepted, and the case fails on its ok check, so a changed text format does not go
// unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Move 2 dropped where move 1's piece lay: its cell 0 is filled (nothing clears on move 1).
std::string OntoFilledCell(ReplayDocument doc) {
    // Only the position changes. Slot and angle stay those of a real move, so the filled cell is
    // what gets named.
    doc.moves[1].x = doc.moves[0].x;
    doc.moves[1].y = doc.moves[0].y;
    return WriteReplay(doc);
}

std::string AfterTheEnd(ReplayDocument doc) {
    // The bot stopped at a dead end, so the match is already over when this extra move comes. Its
    // index equals the original number of moves.
    doc.moves.push_back({0, 0, 0, 0});
    return WriteReplay(doc);
}

class DailyReplayTampered : public ::testing::TestWithParam<Tampered> {};

TEST_P(DailyReplayTampered, IsRefusedWithTheReasonNamed) {
    const Tampered& c = GetParam();
    const ReplayVerdict verdict =
        VerifyReplayText(c.text(PlayedReplay()), testing_support::ShippedDaily().ChallengeFor(kDay));
    EXPECT_FALSE(verdict.ok);
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
    EXPECT_EQ(verdict.badMove, c.badMove) << verdict.reason;
    // Faults of the whole document name no move, so there is no partial match to compare with.
    if (c.badMove < 0) return;
    // A bad move's verdict counts what the moves before it scored and, once one was played, the
    // trays they were dealt.
    engine::Random unused(0);
    // The last argument caps the moves played. The greedy bot draws nothing, so its first badMove
    // moves are those of the replay: for badMove 1 it plays one move, and the verdict must carry
    // that move's score.
    const ReplayDocument before =
        PlayByBot(testing_support::ShippedDaily().ChallengeFor(kDay), BotPolicy::Greedy, unused, size_t(c.badMove));
    EXPECT_EQ(verdict.score, before.score);
    if (c.badMove > 0) {
        EXPECT_EQ(verdict.trays, before.trays);
    }
}

// The move count in the second case is worked out by playing the match while the cases are being
// built, before any test body runs.
INSTANTIATE_TEST_SUITE_P(
    Daily, DailyReplayTampered,
    ::testing::Values(
        Tampered{"OntoAFilledCell", OntoFilledCell, "move 2: illegal cell", 1},
        Tampered{"AMoveAfterTheEnd", AfterTheEnd, "a move after the end", int(PlayedReplay().moves.size())},
        Tampered{"AnotherDaysId",
                 [](ReplayDocument d) {
                     // A well-formed id, but for the day after the challenge being verified.
                     d.challenge = "daily-2027-01-04";
                     return WriteReplay(d);
                 },
                 "wrong day"},
        Tampered{"NotADailyId",
                 [](ReplayDocument d) {
                     // An id of another form is refused with the same reason as another day's id.
                     d.challenge = "weekly-1";
                     return WriteReplay(d);
                 },
                 "wrong day"},
        Tampered{"AChangedScore",
                 [](ReplayDocument d) {
                     // Every move is still legal, so the refusal can only come after comparing the
                     // replayed score with the claimed one.
                     d.score += 10;
                     return WriteReplay(d);
                 },
                 "claimed"},
        Tampered{"AChangedHash",
                 [](ReplayDocument d) {
                     d.documentHash = "0123456789abcdef";
                     return WriteReplay(d);
                 },
                 "tampered hash"},
        Tampered{"AWrongSlot",
                 [](ReplayDocument d) {
                     // Slots run from 0 to 2, so 3 is the first value out of range.
                     d.moves[0].slot = 3;
                     return WriteReplay(d);
                 },
                 "move 1: wrong slot", 0},
        Tampered{"AWrongAngle",
                 [](ReplayDocument d) {
                     // The remainder keeps the angle a valid quarter turn, 270 becoming 0, so it
                     // is wrong only for this piece.
                     d.moves[0].angle = (d.moves[0].angle + 90) % 360;
                     return WriteReplay(d);
                 },
                 "move 1: wrong angle", 0},
        Tampered{"AnUnknownVersion",
                 [](ReplayDocument d) { return Replace(WriteReplay(d), "\"version\":1", "\"version\":7"); },
                 "unknown version: 7"},
        Tampered{"AnOversizeDocument",
                 [](ReplayDocument d) {
                     // The id alone uses up the whole byte limit, so the JSON around it takes the
                     // document over.
                     d.challenge = std::string(ReplayDocument::kMaxBytes, 'x');
                     return WriteReplay(d);
                 },
                 "bad form: the document is"},
        Tampered{"TooManyMoves",
                 [](ReplayDocument d) {
                     // One more than the limit of 4096. The refusal names the count and no single
                     // move, although the filler moves are not a real match either.
                     d.moves.assign(ReplayDocument::kMaxMoves + 1, {0, 0, 0, 0});
                     return WriteReplay(d);
                 },
                 "more than 4096"},
        Tampered{"ADeepDocument",
                 [](ReplayDocument d) {
                     // The brackets balance, so depth is the fault. The reader has to refuse
                     // 100000 levels without running out of stack.
                     return Replace(WriteReplay(d), "\"score\":",
                                    "\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"score\":");
                 },
                 "nested deeper than 8"},
        Tampered{"AMoveOfText",
                 [](ReplayDocument d) { return Replace(WriteReplay(d), "\"slot\":", "\"slot\":\"1\",\"_\":"); },
                 "bad form: move 1"},
        Tampered{"NotJson", [](ReplayDocument d) { return WriteReplay(d).substr(0, 40); }, "bad form: not JSON"}),
    testing_support::CaseName());

struct DayCase {
    const char* name;
    const char* text;
    bool valid;
};
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class DailyDate : public ::testing::TestWithParam<DayCase> {};

// Valid dates must survive both conversions, to text and to a day number and back. Rejected ones
// end after the first check, as they have no day to convert.
TEST_P(DailyDate, ParsesOnlyRealDaysAndRoundTrips) {
    const auto day = DailyChallenge::ParseDate(GetParam().text);
    ASSERT_EQ(day.has_value(), GetParam().valid);
    if (!day) return;
    EXPECT_EQ(DailyChallenge::DateText(*day), GetParam().text);
    EXPECT_EQ(DailyChallenge::FromDayNumber(DailyChallenge::DayNumber(*day)), *day);
}

INSTANTIATE_TEST_SUITE_P(Daily, DailyDate,
                         ::testing::Values(DayCase{"Plain", "2027-01-03", true}, DayCase{"LeapDay", "2028-02-29", true},
                                           DayCase{"NoLeapDay", "2027-02-29", false},
                                           DayCase{"Month13", "2027-13-01", false},
                                           DayCase{"ShortYear", "27-01-03", false},
                                           DayCase{"Slashes", "2027/01/03", false},
                                           DayCase{"Signed", "2027-+1-03", false}),
                         testing_support::CaseName());

TEST(DailyChallengeSeed, IsTheDocumentedFunctionOfTheIdAndDiffersDayToDay) {
    // FNV-1a-64 of "daily-2027-01-03#1", then SplitMix64: pinned, since replays and a score
    // server depend on it.
    EXPECT_EQ(DailyChallenge::Fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(DailyChallenge::Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    const uint64_t seed = *DailyChallenge::Seed("daily-2027-01-03", 1);
    // The second argument of Seed is the number after the # in the hashed text, so the id and the
    // version both shape the seed.
    EXPECT_EQ(seed, DailyChallenge::SplitMix64(DailyChallenge::Fnv1a64("daily-2027-01-03#1")));
    EXPECT_NE(seed, *DailyChallenge::Seed("daily-2027-01-04", 1));
    // Version 2 yields no seed at all, not a fallback one. Callers must test the result before
    // using it.
    EXPECT_FALSE(DailyChallenge::Seed("daily-2027-01-03", 2).has_value());
    EXPECT_EQ(DailyChallenge::IdFor(kDay), "daily-2027-01-03");
    // 1798934400 / 86400 is exactly 20821 days, the first second of the day, where an off-by-one
    // in the division would show.
    EXPECT_EQ(DailyChallenge::DayOfUnixTime(1798934400), kDay);  // 2027-01-03T00:00:00Z
}

}  // namespace
}  // namespace Quarn
