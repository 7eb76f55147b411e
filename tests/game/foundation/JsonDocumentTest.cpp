// Reading documents from outside: the nesting and size bounds, and numbers that may or may not
// fit an int32.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "game/foundation/JsonDocument.h"

namespace Quarn {
namespace {

// `levels` arrays or objects inside each other, a number at the bottom.
std::string Nested(int levels, bool objects) {
    // The number at the bottom is not a level: Nested(2, false) gives [[1]] and Nested(2, true)
    // gives {"a":{"a":1}}.
    std::string text;
    for (int i = 0; i < levels; ++i) text += objects ? R"({"a":)" : "[";
    text += "1";
    for (int i = 0; i < levels; ++i) text += objects ? "}" : "]";
    return text;
}

// A string document of exactly `bytes` bytes.
std::string StringOfLength(size_t bytes) { return '"' + std::string(bytes - 2, 'a') + '"'; }

struct BoundCase {
    const char* name;
    std::string text;
    // It is searched for as a fragment, so the parser's wording around it may differ.
    const char* reason;  // nullptr: accepted
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class JsonDocumentBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(JsonDocumentBounds, AcceptsOnlyDocumentsWithinBothBounds) {
    const BoundCase& c = GetParam();
    std::string error, orderedError;
    // Both entry points read the same text, since each has to keep the bounds by itself and report
    // a breach in the same words.
    const nlohmann::json document = JsonDocument::Parse(c.text, &error);
    const nlohmann::ordered_json ordered = JsonDocument::ParseOrdered(c.text, &orderedError);
    if (!c.reason) {
        EXPECT_FALSE(document.is_discarded()) << error;
        EXPECT_FALSE(ordered.is_discarded()) << orderedError;
        // dump() writes compact JSON, so an accepted case must be written without spaces for the
        // texts to match. A plain json object also sorts its keys, so a case with several keys
        // would need them in order. EXPECT_TRUE keeps a failure from printing a megabyte of text.
        EXPECT_TRUE(document.dump() == c.text);  // all of it read, nothing dropped
        EXPECT_TRUE(ordered.dump() == c.text);
        return;
    }
    EXPECT_TRUE(document.is_discarded());
    EXPECT_TRUE(ordered.is_discarded());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(orderedError, error);
}

// Both bounds are inclusive: 64 levels pass and 65 fail, 1048576 bytes pass and one more fails. In
// the wide document the outer object is itself a level, so 64 arrays inside it make 65. The
// string's two quotes count toward its length. Empty text and text after the value are parse
// errors, not an empty or a shortened document.
INSTANTIATE_TEST_SUITE_P(
    JsonDocument, JsonDocumentBounds,
    testing::Values(
        BoundCase{"ArraysAtTheBound", Nested(JsonDocument::kMaxDepth, false), nullptr},
        BoundCase{"ObjectsAtTheBound", Nested(JsonDocument::kMaxDepth, true), nullptr},
        BoundCase{"ArraysOneLevelTooDeep", Nested(JsonDocument::kMaxDepth + 1, false), "deeper than 64 levels"},
        BoundCase{"ObjectsOneLevelTooDeep", Nested(JsonDocument::kMaxDepth + 1, true), "deeper than 64 levels"},
        BoundCase{"TooDeepInsideAWideDocument",
                  R"({"grid":[1,2,3],"extra":)" + Nested(JsonDocument::kMaxDepth, false) + "}",
                  "deeper than 64 levels"},
        BoundCase{"EightyThousandLevels", Nested(80000, false), "deeper than 64 levels"},
        BoundCase{"LongestText", StringOfLength(JsonDocument::kMaxBytes), nullptr},
        BoundCase{"OneByteTooLong", StringOfLength(JsonDocument::kMaxBytes + 1), "longer than 1048576 bytes"},
        BoundCase{"NotJson", "{ not json", "parse error"}, BoundCase{"Empty", "", "parse error"},
        BoundCase{"TrailingText", "[1] x", "parse error"}),
    testing_support::CaseName());

struct NumberCase {
    const char* name;
    const char* json;
    // An empty optional means the value must be refused, as opposed to a result of zero.
    std::optional<int32_t> expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class JsonDocumentToInt32 : public testing::TestWithParam<NumberCase> {};

TEST_P(JsonDocumentToInt32, GivesTheIntegerOnlyWhenItFits) {
    const NumberCase& c = GetParam();
    // The text is parsed by the library directly, so these cases test the conversion alone, for
    // both the sorted and the ordered kind of document.
    EXPECT_EQ(JsonDocument::ToInt32(nlohmann::json::parse(c.json)), c.expected);
    EXPECT_EQ(JsonDocument::ToInt32(nlohmann::ordered_json::parse(c.json)), c.expected);
}

// A fraction is dropped toward zero before the range matters: 2.9 gives 2, -2.9 gives -2, and
// 2147483647.9 still fits as 2147483647, while 2147483648.0 does not. The largest unsigned 64-bit
// number would turn into -1 if it were read as signed, so it has to be compared as unsigned. Text,
// booleans and null are refused and not converted, so "3" does not become 3.
INSTANTIATE_TEST_SUITE_P(
    JsonDocument, JsonDocumentToInt32,
    testing::Values(NumberCase{"Small", "7", 7}, NumberCase{"Negative", "-7", -7},
                    NumberCase{"FractionTruncates", "2.9", 2}, NumberCase{"NegativeFractionTruncates", "-2.9", -2},
                    NumberCase{"Largest", "2147483647", 2147483647}, NumberCase{"Smallest", "-2147483648", INT32_MIN},
                    NumberCase{"LargestWithFraction", "2147483647.9", 2147483647},
                    NumberCase{"SmallestWithFraction", "-2147483648.9", INT32_MIN},
                    NumberCase{"OnePastLargest", "2147483648", std::nullopt},
                    NumberCase{"OnePastSmallest", "-2147483649", std::nullopt},
                    NumberCase{"FloatPastLargest", "2147483648.0", std::nullopt},
                    NumberCase{"Huge", "1e20", std::nullopt}, NumberCase{"HugeNegative", "-1e20", std::nullopt},
                    NumberCase{"LargestUnsigned", "18446744073709551615", std::nullopt},
                    NumberCase{"Text", R"("3")", std::nullopt}, NumberCase{"Bool", "true", std::nullopt},
                    NumberCase{"Null", "null", std::nullopt}),
    testing_support::CaseName());

}  // namespace
}  // namespace Quarn
