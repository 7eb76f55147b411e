// Format fills a translated text's {placeholders}: wherever the language put them, as often as
// it did, and leaves a brace it cannot fill as it is rather than losing the rest.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "game/foundation/Translate.h"

namespace {

struct FormatCase {
    const char* name;
    const char* text;
    const char* expected;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class TextFormat : public testing::TestWithParam<FormatCase> {};

// All cases are filled from the same three values. A name without a value, such as {points}, keeps
// its braces, and so does {date when nothing closes it, while the {n} before it is still filled.
TEST_P(TextFormat, FillsEachNamedPlaceholder) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(Quarn::Format(c.text, {{"n", "3"}, {"date", "2027-01-03"}, {"empty", ""}}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextFormat,
                         testing::Values(FormatCase{"NoPlaceholder", "Paused", "Paused"},
                                         FormatCase{"AtTheEnd", "TODAY {n}", "TODAY 3"},
                                         FormatCase{"AtTheStart", "{n}日連続", "3日連続"},
                                         FormatCase{"TwoInTheLanguagesOrder", "{date} : {n}", "2027-01-03 : 3"},
                                         FormatCase{"Repeated", "{n} of {n}", "3 of 3"},
                                         FormatCase{"FilledWithNothing", "[{empty}]", "[]"},
                                         FormatCase{"UnknownNameIsKept", "{n} {points}", "3 {points}"},
                                         FormatCase{"UnclosedBraceIsKept", "{n} {date", "3 {date"},
                                         FormatCase{"LoneClosingBraceIsKept", "n} {n}", "n} 3"},
                                         FormatCase{"ValueIsNotFilledAgain", "{n}", "3"}, FormatCase{"Empty", "", ""}),
                         testing_support::CaseName());

// The value of `place` holds {n}, and n has a value too, so filling the result a second time would
// give ~/3.png. The expected text shows that what is put in is not scanned again.
TEST(TextFormat, AValueHoldingABraceIsPutInAsItIs) {
    EXPECT_EQ(Quarn::Format("Card saved to {place}", {{"place", "~/{n}.png"}, {"n", "3"}}), "Card saved to ~/{n}.png");
}

}  // namespace
