// The eight piece colours must stay apart for every player: under normal vision and under
// simulated protanopia, deuteranopia and tritanopia, no two are closer than kSmallestDistance
// (CIEDE2000). The table of every pair is printed; QUARN_PALETTE_TABLE=/path.md keeps it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "game/art/ArtPalette.h"
#include "game/art/ColourVision.h"
#include "game/rules/GridElementType.h"

namespace {

using namespace colour_vision;
using Quarn::GridElementType;

constexpr double kSmallestDistance = 10;

// The piece colours: every colour but the grey of a lost match.
const std::vector<GridElementType> kPieceColours{
    GridElementType::Blue,  GridElementType::Yellow, GridElementType::Red,    GridElementType::Pink,
    GridElementType::Green, GridElementType::Cyan,   GridElementType::Purple, GridElementType::Orange};
const std::vector<std::string> kNames{"Blue", "Yellow", "Red", "Pink", "Green", "Cyan", "Purple", "Orange"};

std::vector<engine::Color> PieceColours() {
    std::vector<engine::Color> colours;
    for (GridElementType t : kPieceColours) colours.push_back(Quarn::ArtPalette::BaseOf(t));
    return colours;
}

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula: implementation notes,
// supplementary test data, and mathematical observations": pairs chosen to trip the formula's
// hue wrap, neutral colours, the G factor and the rotation term.
struct SharmaCase {
    const char* name;
    Lab x, y;
    double distance;
};
void PrintTo(const SharmaCase& c, std::ostream* os) { *os << c.name; }

const SharmaCase kSharma[] = {
    {"Pair1", {50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {"Pair2", {50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
    {"Pair3", {50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
    {"Pair4", {50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
    {"Pair5", {50, -1.1848, -84.8006}, {50, 0, -82.7485}, 1.0000},
    {"Pair6", {50, -0.9009, -85.5211}, {50, 0, -82.7485}, 1.0000},
    {"Pair7_Neutral", {50, 0, 0}, {50, -1, 2}, 2.3669},
    {"Pair8_NeutralSwapped", {50, -1, 2}, {50, 0, 0}, 2.3669},
    {"Pair9_HueWrap", {50, 2.4900, -0.0010}, {50, -2.4900, 0.0009}, 7.1792},
    {"Pair10_HueWrap", {50, 2.4900, -0.0010}, {50, -2.4900, 0.0010}, 7.1792},
    {"Pair11_HueWrap", {50, 2.4900, -0.0010}, {50, -2.4900, 0.0011}, 7.2195},
    {"Pair12_HueWrap", {50, 2.4900, -0.0010}, {50, -2.4900, 0.0012}, 7.2195},
    {"Pair13_HueMean", {50, -0.0010, 2.4900}, {50, 0.0009, -2.4900}, 4.8045},
    {"Pair14_HueMean", {50, -0.0010, 2.4900}, {50, 0.0010, -2.4900}, 4.8045},
    {"Pair15_HueMean", {50, -0.0010, 2.4900}, {50, 0.0011, -2.4900}, 4.7461},
    {"Pair16", {50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
    {"Pair17", {50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {"Pair18", {50, 2.5, 0}, {61, -5, 29}, 22.8977},
    {"Pair19", {50, 2.5, 0}, {56, -27, -3}, 31.9030},
    {"Pair20", {50, 2.5, 0}, {58, 24, 15}, 19.4535},
    {"Pair21", {50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
    {"Pair22", {50, 2.5, 0}, {50, 3.2972, 0}, 1.0000},
    {"Pair23", {50, 2.5, 0}, {50, 1.8634, 0.5757}, 1.0000},
    {"Pair24", {50, 2.5, 0}, {50, 3.2592, 0.3350}, 1.0000},
    {"Pair25", {60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {"Pair26", {63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {"Pair27", {61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {"Pair28", {35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {"Pair29", {22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {"Pair30", {36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {"Pair31", {90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {"Pair32", {90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {"Pair33_Dark", {6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {"Pair34_Dark", {2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

class Ciede2000Reference : public testing::TestWithParam<SharmaCase> {};

TEST_P(Ciede2000Reference, MatchesThePublishedDistanceBothWays) {
    const SharmaCase& c = GetParam();
    EXPECT_NEAR(Ciede2000(c.x, c.y), c.distance, 5e-5);
    EXPECT_NEAR(Ciede2000(c.y, c.x), c.distance, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Sharma2005, Ciede2000Reference, testing::ValuesIn(kSharma), testing_support::CaseName());

TEST(ColourVision, SimulationsKeepGreysAndLabMatchesTheReferenceWhite) {
    // Each matrix's rows sum to one, so a grey stays the same grey.
    for (const Vision& v : Visions()) {
        const Lab grey = Seen(engine::Color(0.5f, 0.5f, 0.5f), v);
        EXPECT_NEAR(grey.L, 53.39, 0.05) << v.name;
        EXPECT_NEAR(grey.a, 0, 0.01) << v.name;
        EXPECT_NEAR(grey.b, 0, 0.01) << v.name;
    }
    const Lab red = Seen(engine::Color(1, 0, 0), Visions()[0]);
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
    // A protanope sees pure red as a dark olive: much less red, far darker.
    const Lab protanRed = Seen(engine::Color(1, 0, 0), Visions()[1]);
    EXPECT_LT(protanRed.L, 45);
    EXPECT_LT(protanRed.a, 10);
}

struct VisionCase {
    const char* name;
    size_t vision;
};
void PrintTo(const VisionCase& c, std::ostream* os) { *os << c.name; }
const VisionCase kVisionCases[] = {{"Normal", 0}, {"Protanopia", 1}, {"Deuteranopia", 2}, {"Tritanopia", 3}};

class PieceColoursApart : public testing::TestWithParam<VisionCase> {};

TEST_P(PieceColoursApart, NoTwoPieceColoursAreCloserThanTheLimit) {
    const Vision& vision = Visions()[GetParam().vision];
    const std::vector<Pair> pairs = PairDistances(PieceColours(), vision);
    ASSERT_EQ(pairs.size(), 28u);
    for (const Pair& p : pairs)
        EXPECT_GE(p.distance, kSmallestDistance)
            << kNames[size_t(p.first)] << " and " << kNames[size_t(p.second)] << " under " << vision.name;
}

INSTANTIATE_TEST_SUITE_P(Visions, PieceColoursApart, testing::ValuesIn(kVisionCases), testing_support::CaseName());

TEST(PaletteTable, PrintsEveryPairUnderEveryVision) {
    const std::string table = MarkdownTable(PieceColours(), kNames);
    std::cout << table;
    // A header, its rule, 28 pairs and the smallest row.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 31);
    EXPECT_NE(table.find("| Blue–Purple |"), std::string::npos);
    if (const char* path = std::getenv("QUARN_PALETTE_TABLE")) std::ofstream(path) << table;
}

}  // namespace
