// What the services are told of the player's language and time zone: the POSIX locale as a
// BCP 47 tag in the order POSIX reads the variables, and a time zone only of the IANA form (and
// one this system knows); anything else is not used.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CaseName.h"
#include "ScopedEnvironment.h"
#include "engine/platform/SystemLocale.h"

namespace {

namespace Locale = engine::SystemLocale;
using testing_support::ScopedEnvironment;

// The name is only for the test's label; the locale goes in and the tag is what must come out.
struct PosixCase {
    const char* name;
    const char* locale;
    const char* tag;  // "" for none
};
void PrintTo(const PosixCase& c, std::ostream* os) { *os << c.name; }

class PosixLocale : public testing::TestWithParam<PosixCase> {};

TEST_P(PosixLocale, BecomesALanguageTagOrNone) {
    // A locale that gives no tag yields an empty string, so the refused cases are compared in the
    // same way as the others.
    EXPECT_EQ(Locale::LanguageTagFromPosix(GetParam().locale), GetParam().tag);
}

// The encoding after the dot and the modifier after the at sign are dropped, and the underscore
// becomes a hyphen: "de_DE.ISO-8859-15@euro" gives "de-DE". "C" and "POSIX" name no language. The
// ten-letter region is refused because a BCP 47 subtag has at most eight characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosixLocale,
    testing::Values(PosixCase{"LanguageAndRegion", "pt_BR.UTF-8", "pt-BR"},
                    PosixCase{"WithModifier", "de_DE.ISO-8859-15@euro", "de-DE"}, PosixCase{"LanguageOnly", "fr", "fr"},
                    PosixCase{"ThreeLetters", "fil_PH", "fil-PH"}, PosixCase{"Script", "sr_RS@latin", "sr-RS"},
                    PosixCase{"C", "C", ""}, PosixCase{"CUtf8", "C.UTF-8", ""}, PosixCase{"Posix", "POSIX", ""},
                    PosixCase{"Empty", "", ""}, PosixCase{"NewLine", "en_US\r\nX: 1", ""},
                    PosixCase{"Path", "../../etc", ""}, PosixCase{"LongSubtag", "en_ABCDEFGHIJ", ""}),
    testing_support::CaseName());

TEST(SystemLanguage, FollowsLcAllThenLcMessagesThenLangAndFallsBackToEnglish) {
    {
        // All three variables hold a different language, so the result tells which one was read.
        ScopedEnvironment e{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}};
        EXPECT_EQ(Locale::LanguageTag(), "it-IT");
    }
    {
        ScopedEnvironment e{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}};
        EXPECT_EQ(Locale::LanguageTag(), "de-DE") << "an empty variable counts as unset";
    }
    {
        // LANG is set here but names no language, so the result is the same English default as
        // with nothing set.
        ScopedEnvironment e{{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "C.UTF-8"}};
        EXPECT_EQ(Locale::LanguageTag(), "en-US");
    }
    {
        ScopedEnvironment e{{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", nullptr}};
        EXPECT_EQ(Locale::LanguageTag(), "en-US");
    }
}

TEST(SystemTimeZone, IsAnIanaNameTheSystemKnowsOrNone) {
    // Names may have one, two or three parts, and digits and a plus sign are fine after the first
    // letter.
    for (const char* good : {"Europe/Berlin", "UTC", "America/Argentina/Buenos_Aires", "Etc/GMT+5"})
        EXPECT_TRUE(Locale::IsTimeZoneName(good)) << good;
    // A leading, doubled or trailing slash, a step up with dots, white space and a leading digit
    // each spoil the name.
    for (const char* bad : {"", "/etc/passwd", "Europe/../../etc/passwd", "Europe//Berlin", "Europe/Berlin/",
                            "Europe/Ber lin", "Europe/Berlin\n", "1Europe/Berlin"})
        EXPECT_FALSE(Locale::IsTimeZoneName(bad)) << bad;
    {
        // POSIX lets a TZ value begin with a colon; it is taken off before the name is used.
        ScopedEnvironment e{{"TZ", ":Europe/Paris"}};
        EXPECT_EQ(Locale::TimeZone(), "Europe/Paris");
    }
    // Whether a well-formed name is a real zone can only be judged against the system's zone
    // files, so this part runs only where that folder exists.
    if (std::filesystem::is_directory("/usr/share/zoneinfo")) {
        ScopedEnvironment e{{"TZ", "Not/A_Zone_Anywhere"}};
        EXPECT_EQ(Locale::TimeZone(), "") << "of the form, but no zone this system knows";
    }
    {
        // Such a value spells out its own offset and the dates of its clock changes, so there is
        // no IANA name to pass on.
        ScopedEnvironment e{{"TZ", "CET-1CEST,M3.5.0,M10.5.0/3"}};
        EXPECT_EQ(Locale::TimeZone(), "") << "a POSIX rule names no zone";
    }
}

}  // namespace
