// The game's sources name their colours and their waits: every colour is written once, by its
// role, in game/art/ArtPalette.h, and every timed wait of a routine is a named constant. A
// colour literal elsewhere is how two screens drift to nearly the same tone; a bare number in
// a wait is a tuning knob nobody can find. These tests read the sources under game/ and name
// the file and line of each offender.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kGameDir = fs::path(QUARN_TESTS_DIR).parent_path() / "game";
const fs::path kPalette = fs::path("art") / "ArtPalette.h";

// What counts as a colour literal here: the hex constructor given a number, RGBA8 given
// numbers, a Color built or declared from numbers, and a braced list of numbers handed to a
// colour setter. Named colours, alphas on them (kWhite.WithAlpha(0.5f)), the engine's
// White()/Black()/Clear() and a colour parsed from text are not literals.
const std::vector<std::regex>& ColourPatterns() {
    static const std::vector<std::regex> patterns = {
        std::regex(R"(\bColor::Hex\s*\(\s*0[xX])"),
        std::regex(R"(\bColor::RGBA8\s*\(\s*[0-9])"),
        std::regex(R"(\bColor\s*[({]\s*[-+.0-9])"),
        std::regex(R"(\bColor\s+\w+\s*(=\s*)?\{\s*[-+.0-9])"),
        std::regex(
            R"(\b(Set\w*(Colou?r|Tint)|SetOutline|SetShadow|Tint|Solid|Silhouette|DOColor)\s*\(\s*\{\s*[-+.0-9])"),
    };
    return patterns;
}

// A timed wait given a bare number: Seconds(0.2f), RealSeconds(2), Seconds{1}.
const std::regex& WaitPattern() {
    static const std::regex pattern(R"(\b(Real)?Seconds\s*[({]\s*[-+.0-9])");
    return pattern;
}

// The code of a line without its trailing comment, so prose may quote a colour or a time.
std::string Code(const std::string& line) {
    const size_t comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

bool HasColourLiteral(const std::string& line) {
    const std::string code = Code(line);
    for (const std::regex& pattern : ColourPatterns())
        if (std::regex_search(code, pattern)) return true;
    return false;
}

bool HasBareWait(const std::string& line) { return std::regex_search(Code(line), WaitPattern()); }

struct Scan {
    int files = 0;
    std::vector<std::string> offenders;  // "path:line: text"
};

template <typename Rule>
Scan ScanGame(Rule rule, bool skipPalette) {
    Scan scan;
    for (const auto& entry : fs::recursive_directory_iterator(kGameDir)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path relative = fs::relative(entry.path(), kGameDir);
        if (skipPalette && relative == kPalette) continue;
        ++scan.files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (rule(line))
                scan.offenders.push_back("game/" + relative.generic_string() + ":" + std::to_string(number) + ": " +
                                         line);
    }
    return scan;
}

std::string Listing(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << "  " << line << "\n";
    return out.str();
}

TEST(ColourLiterals, TheScanRecognisesEveryWayTheCodeWritesAColour) {
    EXPECT_TRUE(HasColourLiteral("    text->SetColor(engine::Color::Hex(0xfff3a8));"));
    EXPECT_TRUE(HasColourLiteral("constexpr engine::Color kInk = engine::Color::Hex(0x141a5c, 0.8f);"));
    EXPECT_TRUE(HasColourLiteral("c.Fill(s, Color(1, 1, 0.8f, 0.7f));"));
    EXPECT_TRUE(HasColourLiteral("c.Fill(s, engine::Color{.5f, 0, 0});"));
    EXPECT_TRUE(HasColourLiteral("    static constexpr engine::Color kTint{0.7f, 0.7f, 0.7f, 1};"));
    EXPECT_TRUE(HasColourLiteral("    engine::Color colour = {1, 0, 0, 1};"));
    EXPECT_TRUE(HasColourLiteral("    image->SetColor({0, 0, 0, kShadowAlpha});"));
    EXPECT_TRUE(HasColourLiteral("    label->SetOutline({0.1f, 0.1f, 0.3f, 1}, 0.06f);"));
    EXPECT_TRUE(HasColourLiteral("    auto c = engine::Color::RGBA8(255, 0, 0);"));
}

TEST(ColourLiterals, NamedColoursAlphasAndParsedColoursAreNotLiterals) {
    EXPECT_FALSE(HasColourLiteral("    text->SetColor(ArtPalette::kGoldPale);"));
    EXPECT_FALSE(HasColourLiteral("    image->SetColor(ArtPalette::kBlack.WithAlpha(0.6f));"));
    EXPECT_FALSE(HasColourLiteral("    c.Fill(face, Mix(kBadgeRed, Color::White(), 0.25f));"));
    EXPECT_FALSE(HasColourLiteral("    return {line, {}, engine::Color::Hex(rgb)};"));
    EXPECT_FALSE(HasColourLiteral("    engine::Color colour = engine::Color::White();"));
    EXPECT_FALSE(HasColourLiteral("    c.Fill(Shape::Rectangle({0, 0, 64, 128}), kEmpty);"));
    EXPECT_FALSE(HasColourLiteral("    label->SetColor(kPanelPale);  // was Color::Hex(0xc8d4ff)"));
}

TEST(ColourLiterals, EveryColourOfTheGameLivesInThePalette) {
    ASSERT_TRUE(fs::is_regular_file(kGameDir / kPalette)) << kGameDir;
    const Scan scan = ScanGame(HasColourLiteral, true);
    EXPECT_GT(scan.files, 100) << "the scan should read every source under " << kGameDir;
    EXPECT_TRUE(scan.offenders.empty()) << "colour literals outside game/art/ArtPalette.h; name them there by role:\n"
                                        << Listing(scan.offenders);
}

TEST(ColourLiterals, ThePaletteItselfIsWhereTheLiteralsAre) {
    // The scan must see the palette's own definitions, or it would pass by reading nothing.
    std::ifstream in(kGameDir / kPalette);
    std::string line;
    int literals = 0;
    while (std::getline(in, line)) literals += HasColourLiteral(line) ? 1 : 0;
    EXPECT_GT(literals, 50);
}

TEST(NamedWaits, TheScanRecognisesABareWait) {
    EXPECT_TRUE(HasBareWait("        co_await Seconds(0.2f);"));
    EXPECT_TRUE(HasBareWait("    co_await engine::RealSeconds(2);"));
    EXPECT_TRUE(HasBareWait("    co_await WithTimeLimit(closed, Seconds(1));"));
    EXPECT_TRUE(HasBareWait("    co_await Seconds{.5f};"));
    EXPECT_FALSE(HasBareWait("    co_await Seconds(kSettleWait);"));
    EXPECT_FALSE(HasBareWait("    co_await engine::Seconds(m_DelayTime);"));
    EXPECT_FALSE(HasBareWait("    float untouchedSeconds() const { return m_Untouched; }"));
    EXPECT_FALSE(HasBareWait("    //     co_await Seconds(0.2f);"));
}

TEST(NamedWaits, EveryTimedWaitOfTheGameIsNamed) {
    const Scan scan = ScanGame(HasBareWait, false);
    EXPECT_GT(scan.files, 100);
    EXPECT_TRUE(scan.offenders.empty()) << "waits given a bare number; name the time as a constant:\n"
                                        << Listing(scan.offenders);
}

}  // namespace
