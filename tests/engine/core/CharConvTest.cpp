// The floating-point text forms the browser build uses in place of the library's: they read
// and write as std::from_chars and std::to_chars do.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "CaseName.h"

namespace engine {
namespace {

struct ParseCase {
    const char* name;
    const char* text;
};
// Without this, the test library would print the raw bytes of the struct, which are just pointers.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class RealFromCharsTest : public ::testing::TestWithParam<ParseCase> {};

// Reads the same text with both functions and compares the error, the place where reading stopped
// and, after a success, the value.
template <class T>
void ExpectSameAsLibrary(const std::string& text) {
    // Both start at 42, a value that no text in the list gives, so a reader that reports success
    // without storing a result is caught.
    T ours = T(42), theirs = T(42);
    const auto a = RealFromChars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec);
    // Compared as offsets from the start: 1.5abc stops at 3, 1e stops at 1 because the exponent
    // has no digits, and 0x10 also stops at 1 since no hex prefix is read. A leading plus is an
    // error at 0.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << "stops where the library stops";
    // After an error the two values are not compared.
    if (a.ec != std::errc() || b.ec != std::errc()) return;
    // NaN is not equal even to itself, so it needs its own check.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours));
    } else {
        EXPECT_EQ(ours, theirs);
        // -0 equals 0, so the sign has to be compared apart. -0x1p3 comes here too: it reads as -0
        // and stops at the x.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs));
    }
}

TEST_P(RealFromCharsTest, ReadsAsTheLibraryDoes) {
    SCOPED_TRACE(GetParam().text);
    ExpectSameAsLibrary<double>(GetParam().text);
    // The same text can fit one type and not the other: 5e-324 is the smallest double but far too
    // small for a float.
    ExpectSameAsLibrary<float>(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, RealFromCharsTest,
                         ::testing::Values(ParseCase{"Zero", "0"}, ParseCase{"NegativeZero", "-0"},
                                           ParseCase{"Fraction", "1.5"}, ParseCase{"Tenth", "0.1"},
                                           ParseCase{"Exponent", "1e+20"}, ParseCase{"SmallExponent", "2.5E-3"},
                                           ParseCase{"FloatMax", "3.4028235e38"}, ParseCase{"PastDouble", "1e400"},
                                           ParseCase{"BelowDouble", "1e-400"}, ParseCase{"Subnormal", "5e-324"},
                                           ParseCase{"TrailingText", "1.5abc"}, ParseCase{"BareExponent", "1e"},
                                           ParseCase{"Hex", "0x10"}, ParseCase{"NegativeHex", "-0x1p3"},
                                           ParseCase{"Plus", "+1"}, ParseCase{"Space", " 1"}, ParseCase{"Dot", "."},
                                           ParseCase{"Minus", "-"}, ParseCase{"Word", "abc"}, ParseCase{"Empty", ""},
                                           ParseCase{"Infinity", "inf"}, ParseCase{"NotANumber", "nan"}),
                         testing_support::CaseName());

template <class T>
std::string Write(T value) {
    char text[64];
    const auto result = RealToChars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc());
    // No terminator is written, so the end pointer gives the length.
    return std::string(text, result.ptr);
}

TEST(RealToChars, WritesTheFewestDigitsThatReadBackExactly) {
    for (double value : {0.1, 1.5, -2.25, 1.0 / 3.0, 123456.789, 1e20, 6.02214076e23, 5e-324,
                         std::numeric_limits<double>::max(), -0.0}) {
        const std::string text = Write(value);
        SCOPED_TRACE(text);
        double back = 0;
        // Read back with the library and not with RealFromChars, so that a mistake made in both
        // directions cannot cancel itself out.
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(read.ec, std::errc());
        EXPECT_EQ(read.ptr, text.data() + text.size());
        EXPECT_EQ(back, value);
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        char theirs[64];
        const auto library = std::to_chars(theirs, theirs + sizeof theirs, value);
        // As many digits as the library's shortest form (ours may spell the exponent out).
        auto digits = [](const std::string& s) {
            // Without an exponent the search gives npos, and substr then keeps the whole text.
            const std::string mantissa = s.substr(0, s.find_first_of("eE"));
            // Zeros are left out because they depend on the spelling: 1e+20 and a 1 with twenty
            // zeros both count as one digit.
            return std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
        };
        EXPECT_LE(digits(text), digits(std::string(theirs, library.ptr)));
    }
    for (float value : {0.1f, 1.5f, 16777216.0f, std::numeric_limits<float>::max()}) {
        const std::string text = Write(value);
        // Read back as a float, because the shortest text for 0.1f need not name the same double.
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
    EXPECT_EQ(Write(0.1), "0.1");
    EXPECT_EQ(Write(-2.25), "-2.25");
}

TEST(RealToChars, SaysWhenTheBufferIsTooSmall) {
    // Room for 0.3 at most, while one third needs some sixteen digits. The result must be an
    // error, not a shortened number.
    char text[3];
    EXPECT_EQ(RealToChars(text, text + sizeof text, 1.0 / 3.0).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace engine
