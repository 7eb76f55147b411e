/*
 * Renders text headless and judges the picture by where its bright pixels fall, next to direct
 * checks of measuring, font loading, UTF-8 decoding and glyph sizes. The drawing tests create a
 * text at the world origin, render a frame, scan it for the bounding box of the ink and compare
 * that box with the measured size, with the node at pixel (100, 100) or with an earlier frame.
 * Changes to a text show up in the next frame, so a Render has to come between a setter and the
 * scan.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Text.h"

namespace {

using namespace engine;
using testing_support::RenderFixture;

// Returns null if the font is missing: gtest's ASSERT macros work only in functions returning
// void, so this can merely record the failure, and the caller has to check the pointer before
// using it.
std::shared_ptr<const Font> Bold() {
    auto f = Font::Default(FontWeight::Bold);
    EXPECT_NE(f, nullptr) << "DejaVu fonts missing under " << Font::DefaultDirectory();
    return f;
}

struct Ink {
    int count = 0;
    // The box starts inside out, so the first ink pixel replaces all four bounds. Without ink it
    // stays that way, with minX huge and maxX at -1, so look at count before trusting the bounds.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Looks at the red channel alone, so it suits text with a strong red part on a dark background.
Ink InkOf(const RenderFixture& f, int threshold = 128) {
    Ink ink;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.At(x, y).r > threshold) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

Text* Place(RenderFixture& f, const char* s, float size) {
    SceneObject* o = f.world.Create("Text");
    return o->AddComponent<Text>(s, size);
}

TEST(Text, DrawsInkInsideItsMeasuredBox) {
    RenderFixture f;  // 20 px per unit, origin at (100, 100)
    Text* t = Place(f, "Hello", 2);
    f.Render();
    Ink ink = InkOf(f);
    Vec2 size = t->preferredSize() * 20;  // in pixels
    EXPECT_GT(ink.count, 200);
    // One pixel of slack on each side allows for the truncation to int and for soft glyph edges.
    EXPECT_GE(ink.minX, int(100 - size.x / 2) - 1);
    EXPECT_LE(ink.maxX, int(100 + size.x / 2) + 1);
    EXPECT_GE(ink.minY, int(100 - size.y / 2) - 1);
    EXPECT_LE(ink.maxY, int(100 + size.y / 2) + 1);
    // Centred: ink is balanced around the node.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 100, 4);
}

TEST(Text, AlignmentPutsTheTextBesideTheNode) {
    struct Case {
        TextAlign align;
        TextVerticalAlign valign;
        bool rightOfNode, leftOfNode, aboveNode, belowNode;
    };
    // The two cases are opposites in each of the four flags, so a setter without effect fails at
    // least one of them.
    for (Case c : {Case{TextAlign::Left, TextVerticalAlign::Bottom, true, false, true, false},
                   Case{TextAlign::Right, TextVerticalAlign::Top, false, true, false, true}}) {
        RenderFixture f;
        Text* t = Place(f, "Ab", 2);
        t->SetAlignment(c.align);
        t->SetVerticalAlignment(c.valign);
        f.Render();
        Ink ink = InkOf(f);
        // Has to stop here without ink, because the empty box (minX huge, maxX -1) would satisfy
        // several of the comparisons below.
        ASSERT_GT(ink.count, 50);
        EXPECT_EQ(ink.minX >= 99, c.rightOfNode);
        EXPECT_EQ(ink.maxX <= 101, c.leftOfNode);
        // Rows count upwards from the bottom of the picture, so text above the node has its lowest
        // ink near row 100 or higher.
        EXPECT_EQ(ink.minY >= 99, c.aboveNode);
        EXPECT_EQ(ink.maxY <= 101, c.belowNode);
    }
}

TEST(Text, ColourAndOutlineAreDrawn) {
    RenderFixture f;
    Text* t = Place(f, "O", 4);
    t->SetColor(Color(0, 1, 0, 1));
    t->SetOutline(Color(1, 0, 0, 1), 0.3f);
    f.Render();
    int green = 0, red = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            auto p = f.At(x, y);
            // Blended pixels between fill, outline and background miss both conditions, so they
            // count for neither colour.
            green += p.g > 200 && p.r < 60;
            red += p.r > 200 && p.g < 60;
        }
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);
}

TEST(Text, MeasuresSensibly) {
    auto font = Bold();
    ASSERT_NE(font, nullptr);
    Vec2 one = Text::Measure(*font, "W", 1);
    Vec2 two = Text::Measure(*font, "WW", 1);
    EXPECT_GT(one.x, 0.5f);
    EXPECT_NEAR(two.x, 2 * one.x, 0.05f);
    // Measured size grows linearly with the font size.
    EXPECT_NEAR(Text::Measure(*font, "W", 3).x, 3 * one.x, 1e-4f);
    // Width is that of the widest line, here WW, and the second line adds exactly one line height
    // at size 1.
    Vec2 lines = Text::Measure(*font, "W\nWW", 1);
    EXPECT_NEAR(lines.x, two.x, 1e-4f);
    EXPECT_NEAR(lines.y - one.y, font->lineHeight(), 1e-4f);
    EXPECT_LT(Text::Measure(*font, "i", 1).x, one.x);
    EXPECT_EQ(Text::Measure(*font, "", 1).x, 0.0f);
}

TEST(Text, NewlinesStartNewLines) {
    RenderFixture f;
    Text* oneLine = Place(f, "ab cd", 2);
    f.Render();
    Ink single = InkOf(f);
    oneLine->SetText("ab\ncd");
    f.Render();
    Ink twoLines = InkOf(f);
    // In integers: if the single line's ink is 30 rows high, two lines must span more than 45.
    EXPECT_GT(twoLines.maxY - twoLines.minY, (single.maxY - single.minY) * 3 / 2);
    EXPECT_LT(twoLines.maxX - twoLines.minX, single.maxX - single.minX);
}

TEST(Text, Utf8Decoding) {
    struct Case {
        const char* text;
        std::vector<uint32_t> codepoints;
    };
    // Malformed input yields the offending byte as its own code point. In the fifth case 0xE9
    // announces a three-byte sequence, but z cannot continue it, so one byte is consumed and z is
    // still decoded.
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // été
        {"\xE2\x82\xAC", {0x20AC}},                // euro sign
        {"\xF0\x9F\x98\x80", {0x1F600}},           // four bytes
        {"a\xE9z", {'a', 0xE9, 'z'}},              // a stray Latin-1 byte
        {"\xC3", {0xC3}},                          // cut short
    };
    for (const Case& c : cases) {
        std::string_view s(c.text);
        std::vector<uint32_t> got;
        // NextCodepoint moves i forward itself, so the loop has no increment; it must consume at
        // least one byte even of broken input, or the loop would not end.
        for (size_t i = 0; i < s.size();) got.push_back(NextCodepoint(s, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST(Text, LatinOneGlyphsExistInTheDefaultFaces) {
    for (FontWeight w : {FontWeight::Bold, FontWeight::Regular}) {
        auto font = Font::Default(w);
        ASSERT_NE(font, nullptr);
        for (uint32_t cp : {uint32_t('A'), 0xE9u, 0xDFu, 0xFCu, 0xA9u}) EXPECT_TRUE(font->HasGlyph(cp)) << cp;
    }
    // Different fonts for the two weights show that one is not standing in for the other.
    EXPECT_NE(Font::Default(FontWeight::Bold), Font::Default(FontWeight::Regular));
}

// A null result is the whole error report, so callers have to test for it.
TEST(Text, MissingFontFileIsReportedNotFatal) { EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr); }

TEST(Text, GlyphSizesQuantizeUpwardsOnAShortLadder) {
    int previous = 0;
    int distinct = 0;
    for (float px = 1; px < 300; px += 0.5f) {
        int q = GlyphCache::QuantizePixelSize(px);
        // Rounding goes up, so glyphs are not enlarged when drawn, until the cap at
        // kMaxPixelsPerEm; larger requests get the cap.
        EXPECT_GE(q, std::min(px, float(GlyphCache::kMaxPixelsPerEm)) - 0.01f) << px;
        EXPECT_GE(q, previous);
        // As q does not decrease, each change is a new size, and distinct counts the rungs used by
        // the 598 requested sizes.
        distinct += q != previous;
        previous = q;
    }
    EXPECT_LT(distinct, 70);  // 4..24 one by one, then a few dozen steps
}

TEST(Text, ScaledTextReusesAFewAtlases) {
    RenderFixture f;
    Text* t = Place(f, "123", 3);  // 60 pixels, growing to 78 over 31 frames
    for (int i = 0; i <= 30; ++i) {
        t->node().SetLocalScale(1.0f + 0.01f * float(i));
        f.Render();
    }
    // The 31 frames ask for 31 different pixel sizes; without the rounding each would need glyphs
    // of its own.
    EXPECT_LE(f.renderer->glyphs().atlasCount(), 6);
}

}  // namespace
