// Reading a replay's text: a common document is read without a JSON tree, every other text by
// the full reading, and the two must agree. Each case is a small document written out by hand,
// read, and either accepted with the values listed or refused with the reason named.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "game/rules/Replay.h"

namespace Quarn {
namespace {

// Sixteen lower-case hex digits, the only form of hash the cases accept; the same digits with
// capitals are refused below.
const std::string kHash = "00112233445566aa";
// The y of -2 lies off the board on purpose: reading checks a move's form, not whether the move
// can be played.
const std::string kMove = R"({"slot":1,"angle":90,"x":3,"y":-2})";

// A document with the given moves and, after them, `tail` (more fields, or none).
std::string Doc(const std::string& moves = "[" + kMove + "]", const std::string& score = "412",
                const std::string& tail = "") {
    // The score is inserted as raw text, so a case can pass a negative number or a quoted string.
    // The tail must bring its own leading comma and lands after every common field, which is how a
    // repeated field becomes the later one.
    return R"({"format":"quarn-replay","version":1,"challenge":"daily-2027-01-03","documentHash":")" + kHash +
           R"(","moves":)" + moves + R"(,"score":)" + score + R"(,"trays":21)" + tail + "}";
}

// The common document with one piece of its text replaced.
std::string Replace(const std::string& from, const std::string& to) {
    std::string text = Doc();
    // Only the first match is replaced, and `from` must occur in the common document: a failed
    // find gives npos, and replace then throws std::out_of_range.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The defaults describe the common document, so a case lists a score or moves only when it expects
// something else. An explicit {} for the moves means an empty list, not the default move.
struct ReadCase {
    const char* name;
    std::string text;
    const char* refusal;  // nullptr: accepted
    int score = 412;      // when accepted
    std::vector<ReplayMove> moves = {{1, 90, 3, -2}};
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReplayText : public testing::TestWithParam<ReadCase> {};

// The challenge, hash and trays are compared with fixed values because no accepted case changes
// them; only the score and the moves vary. The ASSERT stops the test before an empty document
// would be dereferenced.
TEST_P(ReplayText, IsAcceptedOrRefusedAsTheFullReadingDecides) {
    const ReadCase& c = GetParam();
    const ReplayRead read = ReadReplay(c.text);
    if (!c.refusal) {
        ASSERT_TRUE(read.document) << read.error;
        EXPECT_EQ(read.document->challenge, "daily-2027-01-03");
        EXPECT_EQ(read.document->documentHash, kHash);
        EXPECT_EQ(read.document->score, c.score);
        EXPECT_EQ(read.document->trays, 21);
        EXPECT_EQ(read.document->moves, c.moves);
        return;
    }
    EXPECT_FALSE(read.document);
    // The refusal is searched for as a part of the error, so a case may name just the telling
    // words, as "\"format\" is not" does.
    EXPECT_NE(read.error.find(c.refusal), std::string::npos) << read.error;
}

// Repeated fields come in both directions: -5 then 412 is accepted, 412 then -5 is refused. A
// reader therefore may not refuse at the first bad value, nor settle for the first good one; the
// last value decides. Numbers sit just past their limits or in the wrong form: 2147483648 is one
// more than an int32 holds, 18446744073709551615 fits only an unsigned 64-bit integer, and 3.0 and
// 1.0 are refused as floats though they are whole. Moves in the reasons count from 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplayText,
    testing::Values(
        ReadCase{"Common", Doc(), nullptr},
        ReadCase{"SpacedOut",
                 "  {\"format\" : \"quarn-replay\",\n \"version\" : 1, \"challenge\" : \"daily-2027-01-03\", "
                 "\"documentHash\" : \"" +
                     kHash +
                     "\", \"moves\" : [ { \"y\" : -2, \"x\" : 3, \"angle\" : 90, \"slot\" : 1 } ], "
                     "\"trays\" : 21, \"score\" : 412 }\n",
                 nullptr},
        ReadCase{"NoMoves", Doc("[]"), nullptr, 412, {}},
        ReadCase{"ManyMoves",
                 Doc("[" + kMove + "," + kMove + "," + kMove + "]"),
                 nullptr,
                 412,
                 {{1, 90, 3, -2}, {1, 90, 3, -2}, {1, 90, 3, -2}}},
        ReadCase{"AnUnknownFieldIsIgnored", Doc("[" + kMove + "]", "412", R"(,"note":{"a":[1,2,{"b":null}]})"),
                 nullptr},
        ReadCase{"AnUnknownMoveFieldIsIgnored", Doc(R"([{"slot":1,"angle":90,"x":3,"y":-2,"t":0.5}])"), nullptr},
        ReadCase{"ARepeatedFieldTakesItsLastValue", Doc("[" + kMove + "]", "412", R"(,"score":7)"), nullptr, 7},
        ReadCase{"ARepeatedMoveListTakesTheLast", Doc("[" + kMove + "]", "412", R"(,"moves":[])"), nullptr, 412, {}},
        ReadCase{"ARepeatedMoveFieldTakesTheLast",
                 Doc(R"([{"slot":1,"angle":90,"x":3,"y":-2,"x":4}])"),
                 nullptr,
                 412,
                 {{1, 90, 4, -2}}},
        ReadCase{"ABadValueOverwritten", Doc("[" + kMove + "]", "-5", R"(,"score":412)"), nullptr},
        ReadCase{"AGoodValueOverwrittenByABadOne", Doc("[" + kMove + "]", "412", R"(,"score":-5)"),
                 "\"score\" is not a count"},
        ReadCase{"AMoveWithoutY", Doc(R"([{"slot":1,"angle":90,"x":3}])"), "bad form: move 1"},
        ReadCase{"AMoveOfAList", Doc("[[1,90,3,-2]]"), "bad form: move 1"},
        ReadCase{"AMoveFarOff", Doc(R"([{"slot":1,"angle":90,"x":1001,"y":-2}])"), "bad form: move 1"},
        ReadCase{"AFloatCell", Doc(R"([{"slot":1,"angle":90,"x":3.0,"y":-2}])"), "bad form: move 1"},
        ReadCase{"AHugeSlot", Doc(R"([{"slot":18446744073709551615,"angle":90,"x":3,"y":-2}])"), "bad form: move 1"},
        ReadCase{"ANegativeScore", Doc("[" + kMove + "]", "-1"), "\"score\" is not a count"},
        ReadCase{"AScoreBeyondInt32", Doc("[" + kMove + "]", "2147483648"), "\"score\" is not a count"},
        ReadCase{"AScoreOfText", Doc("[" + kMove + "]", "\"412\""), "\"score\" is not a count"},
        ReadCase{"AFloatVersion", Replace("\"version\":1", "\"version\":1.0"), "no integer \"version\""},
        ReadCase{"AnUpperCaseHash", Replace(kHash, "00112233445566AA"), "\"documentHash\" is not 16 hex digits"},
        ReadCase{"ALongChallenge", Replace("daily-2027-01-03", std::string(65, 'd')), "no \"challenge\" id"},
        ReadCase{"NoTrays", Replace(",\"trays\":21", ""), "\"trays\" is not a count"},
        ReadCase{"MovesOfAnObject", Doc("{}"), "no \"moves\" array"},
        ReadCase{"ANullFormat", Replace("\"quarn-replay\"", "null"), "\"format\" is not"},
        ReadCase{"TrailingText", Doc() + "x", "bad form: not JSON"},
        ReadCase{"AList", "[" + Doc() + "]", "bad form: not a JSON object"}),
    testing_support::CaseName());

}  // namespace
}  // namespace Quarn
