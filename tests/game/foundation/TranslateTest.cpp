// The languages machinery: plural rules read from a header, the compiled catalogue reader (and
// what it refuses), and Tr/TrN/TrC over the tests' own catalogues (tests/game/foundation/locale).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CaseName.h"
#include "ScopedEnvironment.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/foundation/Catalogue.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/PluralForms.h"
#include "game/foundation/PrefsUtils.h"
#include "game/foundation/Translate.h"

namespace Quarn {
namespace {

using testing_support::CaseName;
using testing_support::ScopedEnvironment;

// ---- plural rules ----

struct PluralCase {
    const char* name;
    const char* header;
    // The forms are counted from 0, in the order the catalogue lists them.
    std::vector<std::pair<unsigned long, int>> forms;  // count -> form
};
void PrintTo(const PluralCase& c, std::ostream* os) { *os << c.name; }

class PluralRules : public testing::TestWithParam<PluralCase> {};

TEST_P(PluralRules, PickTheFormOfEachCount) {
    std::string error;
    auto rule = PluralForms::Parse(GetParam().header, error);
    ASSERT_TRUE(rule) << error;
    for (auto [n, form] : GetParam().forms) EXPECT_EQ(rule->Index(n), form) << "n = " << n;
}

// Some counts trace the less obvious paths. Russian 111 ends in 1, but 111 % 100 is 11, so it
// falls through to form 2. Polish 13 ends in 3, but 13 % 100 lies within 12 to 14, so it is form 2
// as well, while 24 is form 1. Arithmetic at n = 2 gives 1 + 0 + 0, since 6 % 4 is 2, and at n = 5
// gives 0. Dividing by zero yields 0 instead of stopping the program, and an index past the count
// is held at the last form: 9 becomes 1 with two forms.
INSTANTIATE_TEST_SUITE_P(
    Languages, PluralRules,
    testing::Values(
        PluralCase{"English", "nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {101, 1}}},
        PluralCase{"French", "nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
        PluralCase{"Japanese", "nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        PluralCase{"Russian",
                   "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                   "n%100>=20) ? 1 : 2);",
                   {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}, {0, 2}}},
        PluralCase{"Polish",
                   " nplurals = 3 ; plural = n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : 2 ",
                   {{1, 0}, {3, 1}, {13, 2}, {24, 1}, {25, 2}}},
        PluralCase{"Arithmetic", "nplurals=6; plural=!(n - 2) + n / 2 * 0 + (n * 3 % 4 <= 1);", {{2, 1}, {5, 0}}},
        PluralCase{"DivisionByZero", "nplurals=2; plural=n / 0 + n % 0;", {{5, 0}}},
        PluralCase{"IndexPastTheCount", "nplurals=2; plural=n;", {{0, 0}, {9, 1}}}),
    CaseName());

struct BadRule {
    const char* name;
    // Owns its text, because some headers are put together from temporaries that a plain pointer
    // would outlive.
    std::string header;
};
void PrintTo(const BadRule& c, std::ostream* os) { *os << c.name; }

class BadPluralRules : public testing::TestWithParam<BadRule> {};

// A refusal is a false result together with a reason; the reason matters because callers show it
// in the log.
TEST_P(BadPluralRules, AreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(PluralForms::Parse(GetParam().header, error));
    EXPECT_FALSE(error.empty());
}

// The count is bounded on both sides: 0 and 9 are refused, while the rules above use up to 6. The
// number 99999999999 does not fit in 32 bits. NestedTooDeep, TooManyOperations and TooLong are
// well-formed expressions, each refused for its size alone: 500 nested parentheses, 300 additions,
// or 2000 spaces before a single n.
INSTANTIATE_TEST_SUITE_P(Headers, BadPluralRules,
                         testing::Values(BadRule{"NoCount", "plural=n != 1;"}, BadRule{"NoExpression", "nplurals=2;"},
                                         BadRule{"ZeroForms", "nplurals=0; plural=0;"},
                                         BadRule{"NineForms", "nplurals=9; plural=n;"},
                                         BadRule{"Assignment", "nplurals=2; plural=n = 1;"},
                                         BadRule{"OpenParenthesis", "nplurals=2; plural=(n != 1;"},
                                         BadRule{"QuestionWithoutColon", "nplurals=2; plural=n ? 1;"},
                                         BadRule{"OtherName", "nplurals=2; plural=x != 1;"},
                                         BadRule{"Trailing", "nplurals=2; plural=n != 1 1;"},
                                         BadRule{"HugeNumber", "nplurals=2; plural=n > 99999999999;"},
                                         BadRule{"NestedTooDeep", "nplurals=2; plural=" + std::string(500, '(') + "n" +
                                                                      std::string(500, ')') + ";"},
                                         BadRule{"TooManyOperations", "nplurals=2; plural=n" +
                                                                          [] {
                                                                              std::string s;
                                                                              for (int i = 0; i < 300; ++i) s += "+n";
                                                                              return s;
                                                                          }() +
                                                                          ";"},
                                         BadRule{"TooLong", "nplurals=2; plural=" + std::string(2000, ' ') + "n;"}),
                         CaseName());

// ---- the catalogue reader ----

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // which the reader then refuses.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string BuiltCatalogue(const char* language) {
    return ReadFile(std::string(QUARN_TEST_BUILT_RESOURCES) + "/locale/" + language + ".mo");
}

// Find and FindPlural hand back a pointer that is null when there is no translation, so each one
// is asserted before it is followed.
TEST(Catalogue, ReadsWhatMsgfmtCompiled) {
    std::string error;
    auto ru = Catalogue::Read(BuiltCatalogue("ru"), error);
    ASSERT_TRUE(ru) << error;
    EXPECT_EQ(ru->pluralForms().count(), 3);
    ASSERT_NE(ru->Find("", "Continue"), nullptr);
    EXPECT_EQ(*ru->Find("", "Continue"), "Продолжить");
    EXPECT_EQ(ru->Find("", "Rate"), nullptr);  // not translated
    // Five counts share three texts: 11 goes with 5 and not with 1, whereas 21 goes with 1 again.
    for (auto [n, text] : std::vector<std::pair<unsigned long, std::string>>{
             {1, "%d линия"}, {3, "%d линии"}, {5, "%d линий"}, {11, "%d линий"}, {21, "%d линия"}}) {
        ASSERT_NE(ru->FindPlural("", "%d line", n), nullptr);
        EXPECT_EQ(*ru->FindPlural("", "%d line", n), text) << n;
    }
    // The reverse lookup, from a translated text to its English.
    ASSERT_NE(ru->SourceOf("Продолжить"), nullptr);
    EXPECT_EQ(*ru->SourceOf("Продолжить"), "Continue");

    auto ja = Catalogue::Read(BuiltCatalogue("ja"), error);
    ASSERT_TRUE(ja) << error;
    ASSERT_NE(ja->Find("booster", "Switch"), nullptr);
    EXPECT_EQ(*ja->Find("booster", "Switch"), "入れ替え");
    EXPECT_EQ(ja->Find("", "Switch"), nullptr);  // the context is part of the text
    auto de = Catalogue::Read(BuiltCatalogue("de"), error);
    ASSERT_TRUE(de) << error;
    EXPECT_EQ(de->Find("", "Skip"), nullptr);  // fuzzy: no translation yet
}

// A catalogue as msgfmt lays it out: header, then the tables of (length, offset), then the texts.
std::string MakeCatalogue(const std::vector<std::pair<std::string, std::string>>& texts) {
    const uint32_t n = uint32_t(texts.size());
    // Seven words of four bytes make the 28-byte header, and each table takes 8 bytes per text.
    // With two texts the originals' table starts at 28, the translations' table at 44 and the
    // texts at 60. The hash table is given a size of 0.
    std::vector<uint32_t> words = {0x950412de, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
    std::string body;
    std::vector<uint32_t> originals, translations;
    const uint32_t start = 28 + 16 * n;
    for (const auto& [original, _] : texts) {
        // Length and offset are taken before the text is added to `body`, since the offset is
        // `start` plus what is already there. The closing NUL is written but not counted in the
        // length.
        originals.push_back(uint32_t(original.size()));
        originals.push_back(start + uint32_t(body.size()));
        body += original + '\0';
    }
    for (const auto& [_, translation] : texts) {
        translations.push_back(uint32_t(translation.size()));
        translations.push_back(start + uint32_t(body.size()));
        body += translation + '\0';
    }
    words.insert(words.end(), originals.begin(), originals.end());
    words.insert(words.end(), translations.begin(), translations.end());
    std::string out(words.size() * 4, '\0');
    // The words go out in the machine's own byte order.
    std::memcpy(out.data(), words.data(), out.size());
    return out + body;
}

// Stored as the translation of the empty text, which is where a catalogue keeps its plural rule.
// It must stay defined above kGood, which is built from it during static initialisation.
const std::string kHeader = "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=n != 1;\n";

// A plural entry holds its singular and plural with a NUL between them, so the strings are built
// with explicit lengths: 5 + 1 + 6 is 12 for apple, and 4 + 1 + 5 is 10 for pear. The header asks
// for two forms and apple has one, so that entry alone is dropped and the rest of the catalogue
// still loads.
TEST(Catalogue, DropsAPluralEntryWithTheWrongCountOfForms) {
    std::string error;
    auto c = Catalogue::Read(MakeCatalogue({{"", kHeader},
                                            {std::string("apple\0apples", 12), std::string("Apfel")},
                                            {std::string("pear\0pears", 10), std::string("Birne\0Birnen", 12)}}),
                             error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->FindPlural("", "apple", 2), nullptr);
    ASSERT_NE(c->FindPlural("", "pear", 2), nullptr);
    // For 2 the rule n != 1 gives 1, the second form.
    EXPECT_EQ(*c->FindPlural("", "pear", 2), "Birnen");
}

struct BadCatalogue {
    const char* name;
    std::string bytes;
};
void PrintTo(const BadCatalogue& c, std::ostream* os) { *os << c.name; }

// Works on its own copy, so kGood stays whole for the other cases. `at` must leave room for four
// bytes.
std::string Patched(std::string bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

class BadCatalogues : public testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogues, AreRefusedWhole) {
    std::string error;
    EXPECT_FALSE(Catalogue::Read(GetParam().bytes, error));
    EXPECT_FALSE(error.empty());
}

// Two texts, so the offsets patched below fall as follows: byte 4 is the revision, 8 the count, 12
// the offset of the originals' table, and 28 that table's first entry.
const std::string kGood = MakeCatalogue({{"", kHeader}, {"Play", "Spielen"}});

// Each patch breaks one field of a good catalogue. A count of 3 stretches the translations' table
// from 44 to 68, over the texts that start at 60. The table offset 0xFFFFFFF0 plus 16 bytes of
// entries wraps to 0 in 32 bits, so a narrow sum would pass the bounds check. Byte 32 is the
// offset of the empty text, and byte 36 the length of "Play". In NotUtf8 the byte C3 lacks its
// continuation, and C0 AF is an overlong form of a slash.
INSTANTIATE_TEST_SUITE_P(
    Files, BadCatalogues,
    testing::Values(BadCatalogue{"Empty", ""}, BadCatalogue{"Text", "msgid \"Play\"\nmsgstr \"Spielen\"\n"},
                    BadCatalogue{"CutShort", kGood.substr(0, kGood.size() - 10)},
                    BadCatalogue{"CountPastTheTables", Patched(kGood, 8, 3)},
                    BadCatalogue{"HugeCount", Patched(kGood, 8, 0xFFFFFFFF)},
                    BadCatalogue{"TableOffsetPastTheEnd", Patched(kGood, 12, 0xFFFFFFF0)},
                    BadCatalogue{"TextOffsetPastTheEnd", Patched(kGood, 28 + 4, 0xFFFFFFF0)},
                    BadCatalogue{"TextLengthPastTheEnd", Patched(kGood, 28 + 8, 0x7FFFFFFF)},
                    BadCatalogue{"NewRevision", Patched(kGood, 4, 0x00020000)},
                    BadCatalogue{"NotUtf8", MakeCatalogue({{"", kHeader}, {"Play", "Spi\xC3len"}})},
                    BadCatalogue{"Overlong", MakeCatalogue({{"", kHeader}, {"Play", "\xC0\xAF"}})},
                    BadCatalogue{"BadPluralRule", MakeCatalogue({{"", "Plural-Forms: nplurals=2; plural=n !! 1;\n"}})},
                    BadCatalogue{"TooLarge", kGood + std::string(Catalogue::kMaxBytes, '\0')}),
    CaseName());

// ---- Tr, TrN, TrC and choosing the language ----

class Translating : public testing::Test {
protected:
    // Translate, PrefsUtils and the log keep state for the whole process, so each test starts by
    // clearing the run's language and resetting. The member `env` is already in force when this
    // body runs.
    Translating() {
        PrefsUtils::SetStore(&store);
        Translate::SetRunLanguage("");
        Translate::Reset();
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The sink writes to `log` and the preferences point at `store`, both members, so they are
    // detached here before those members are destroyed.
    ~Translating() override {
        engine::Log::RemoveSink(sink);
        Translate::SetRunLanguage("");
        Translate::Reset();
        PrefsUtils::SetStore(nullptr);
    }
    // Looks for a part of a line, so the text around the message may differ.
    bool Logged(const std::string& text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Fixes what the system asks for, so the machine running the tests cannot change the results:
    // with these values the language in use starts as English.
    ScopedEnvironment env{{"QUARN_BUILT_RESOURCES", QUARN_TEST_BUILT_RESOURCES},
                          {"LANGUAGE", nullptr},
                          {"LC_ALL", nullptr},
                          {"LC_MESSAGES", nullptr},
                          {"LANG", "C.UTF-8"}};
    engine::MemoryPreferenceStore store;
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(Translating, FollowsThePlayersChoiceAtOnceAndFallsBackToEnglish) {
    EXPECT_EQ(Translate::LanguageInUse(), "en");
    EXPECT_EQ(Tr("Continue"), "Continue");
    // Only a rise is checked, not by how much; the number tells that texts already shown are out
    // of date.
    const uint64_t before = Translate::Version();
    PlayerSettings::SetLanguage("ru");
    EXPECT_EQ(Tr("Continue"), "Продолжить");
    EXPECT_GT(Translate::Version(), before);
    EXPECT_EQ(Tr("Rate"), "Rate");  // no translation: English
    EXPECT_EQ(TrN("%d line", "%d lines", 2), "%d линии");
    // A negative count still gets a form, here the same one as 5.
    EXPECT_EQ(TrN("%d line", "%d lines", -5), "%d линий");
    // Russian has no entry for this text, so the English pair is used, and with it the English
    // choice of the plural for 2.
    EXPECT_EQ(TrN("%d apple", "%d apples", 2), "%d apples");
    // A text on screen from before the change finds its English again.
    PlayerSettings::SetLanguage("ja");
    // Russian is no longer in use here, yet its text must still lead back to English, just as the
    // Japanese one does.
    EXPECT_EQ(Translate::SourceOf("Продолжить"), "Continue");
    EXPECT_EQ(Translate::SourceOf("続ける"), "Continue");
    EXPECT_EQ(Translate::SourceOf("1234"), std::nullopt);
    EXPECT_EQ(TrC("booster", "Switch"), "入れ替え");
    // Without its context the text has no Japanese translation, so the English comes back.
    EXPECT_EQ(Tr("Switch"), "Switch");
    // The run's language sits above the player's choice.
    EXPECT_TRUE(Translate::SetRunLanguage("de"));
    EXPECT_EQ(Tr("Continue"), "Weiterspielen");
    // A language that is not shipped is refused and leaves the earlier run's language in force.
    EXPECT_FALSE(Translate::SetRunLanguage("xx"));
    EXPECT_EQ(Translate::LanguageInUse(), "de");
}

TEST_F(Translating, AMissingOrBrokenCatalogueShowsEnglishAndSaysWhy) {
    PlayerSettings::SetLanguage("es");  // the tests ship no Spanish
    EXPECT_EQ(Tr("Continue"), "Continue");
    // The choice stands although its catalogue could not be read; only the texts fall back to
    // English.
    EXPECT_EQ(Translate::LanguageInUse(), "es");
    EXPECT_TRUE(Logged("es.mo refused, showing English: it is missing")) << testing::PrintToString(log);

    testing_support::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "locale");
    // Forty bytes keep the 28-byte header and 12 of the 16 bytes of the first table, so the file
    // ends before its texts.
    std::ofstream(dir.path() / "locale" / "fr.mo", std::ios::binary) << kGood.substr(0, 40);
    // Replaces the fixture's resource folder for the rest of the test, and has to be set before
    // French is chosen and its catalogue read.
    ScopedEnvironment broken{{"QUARN_BUILT_RESOURCES", dir.path().c_str()}};
    PlayerSettings::SetLanguage("fr");
    EXPECT_EQ(Tr("Play"), "Play");
    EXPECT_TRUE(Logged("fr.mo refused, showing English: a text lies outside the file")) << testing::PrintToString(log);
}

TEST_F(Translating, TheSystemsLanguageIsTheFirstShippedOneItNames) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        const char* language;
    };
    // The cases show the order of precedence: LC_MESSAGES and LC_ALL each win over LANG, and
    // LANGUAGE wins over LANG unless that is C. LANGUAGE is a list: in sv:zh_CN:de Swedish is not
    // shipped, so the next entry is taken and German is not reached. When nothing matches, English
    // is the answer.
    const std::vector<Case> cases = {
        {{{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {{{"LANG", "de_AT.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "sv:zh_CN:de"}}, "zh-CN"},
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},  // gettext ignores LANGUAGE in the C locale
        {{{"LANG", "sv_SE.UTF-8"}}, "en"},
        {{{"LANG", "pt_PT.UTF-8"}}, "pt-BR"},
        {{{"LANG", "x"}}, "en"},
    };
    for (const Case& c : cases) {
        // Cleared afresh for each case, so the variables set for one do not reach the next.
        ScopedEnvironment clean{
            {"LANGUAGE", nullptr}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", nullptr}};
        for (const auto& [name, value] : c.env) setenv(name, value, 1);
        EXPECT_EQ(Translate::SystemLanguage(), c.language) << testing::PrintToString(c.env);
    }
    // Case, the kind of separator, and any codeset or modifier do not matter: tr_TR.UTF-8@x comes
    // down to tr. A bare zh or pt finds the one regional variant shipped, and a language that is
    // not shipped gives an empty string.
    for (auto [tag, shipped] : std::vector<std::pair<const char*, const char*>>{{"zh", "zh-CN"},
                                                                                {"zh-Hans", "zh-CN"},
                                                                                {"zh_CN", "zh-CN"},
                                                                                {"pt", "pt-BR"},
                                                                                {"en-GB", "en"},
                                                                                {"KO-kr", "ko"},
                                                                                {"tr_TR.UTF-8@x", "tr"},
                                                                                {"sv", ""},
                                                                                {"", ""}})
        EXPECT_EQ(Translate::MatchShipped(tag), shipped) << tag;
}

}  // namespace
}  // namespace Quarn
