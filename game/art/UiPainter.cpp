#include "game/art/UiPainter.h"

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"
#include "game/art/LetteringPainter.h"

namespace Quarn::UiPainter {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::SpriteBorder;
using engine::Vec2;

namespace {

constexpr float kWorldPpu = 128;
constexpr Color kNavy = Color::Hex(0x1b2160);
constexpr Color kGoldLight = Color::Hex(0xffe27a);
constexpr Color kGold = Color::Hex(0xffb81f);
constexpr Color kGoldDark = Color::Hex(0xb8620c);

// A horizontal capsule across the whole canvas, inset by `inset`.
Shape Capsule(float w, float h, float inset) {
    return Shape::RoundedRect({inset, inset, w - 2 * inset, h - 2 * inset}, h * 0.5f - inset);
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintRoundedPanel() {
    PixelCanvas c(160, 160);
    Shape panel = Shape::RoundedRect({6, 4, 148, 150}, 44);
    c.DropShadow(panel, {0, 4}, 4, Color(0.02f, 0.03f, 0.15f, 0.45f));
    c.Fill(panel, Paint::Linear({0, 4}, Color::Hex(0x5f78ec), {0, 154}, Color::Hex(0x3c4cb6)));
    c.InnerGlow(panel, 10, Color(1, 1, 1, 0.10f));
    c.Stroke(panel.Grow(-2), 4, ArtPalette::kBoardRim.WithAlpha(0.9f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{64, 64, 64, 64});
}

std::shared_ptr<engine::Sprite> PaintProgressTrack() {
    PixelCanvas c(96, 48);
    Shape groove = Capsule(96, 48, 2);
    c.Fill(groove, kNavy);
    c.InnerShadow(groove, {0, 3}, 4, Color(0, 0, 0.05f, 0.55f));
    c.Stroke(groove.Grow(-1), 2, Color(0.6f, 0.68f, 1, 0.45f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{24, 0, 24, 0});
}

std::shared_ptr<engine::Sprite> PaintProgressFill() {
    PixelCanvas c(96, 48);
    Shape bar = Capsule(96, 48, 6);
    c.Fill(bar, Paint::Linear({0, 6}, kGoldLight, {0, 42}, Color::Hex(0xff9b12)));
    c.Bevel(bar, 4, Color(1, 1, 1, 0.45f), Color(0.55f, 0.25f, 0, 0.35f));
    // Gloss on the upper half.
    c.Fill(Shape::RoundedRect({16, 11, 64, 9}, 4.5f), Color(1, 1, 1, 0.45f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{24, 0, 24, 0});
}

std::shared_ptr<engine::Sprite> PaintPauseButton() {
    PixelCanvas c(128, 128);
    Shape disc = Shape::Circle({64, 62}, 54);
    c.DropShadow(disc, {0, 5}, 5, Color(0.02f, 0.03f, 0.15f, 0.5f));
    c.Fill(disc, Paint::Linear({0, 8}, Color::Hex(0x3a4cb8), {0, 116}, Color::Hex(0x232c80)));
    c.Stroke(disc.Grow(-2), 4, ArtPalette::kBoardRim.WithAlpha(0.8f));
    for (float x : {47.0f, 81.0f}) {
        Shape bar = Shape::RoundedRect({x - 8, 38, 16, 48}, 6);
        c.DropShadow(bar, {0, 3}, 2, Color(0, 0, 0.1f, 0.4f));
        c.Fill(bar, Paint::Linear({0, 38}, Color::White(), {0, 86}, Color::Hex(0xd8e0ff)));
    }
    return c.ToSprite(kWorldPpu * 128 / 115);  // the disc is 0.9 units across
}

std::shared_ptr<engine::Sprite> PaintCrown() {
    PixelCanvas c(128, 128);
    Shape body = Shape::Polygon({{16, 44}, {42, 70}, {64, 30}, {86, 70}, {112, 44}, {102, 100}, {26, 100}}, 5);
    Shape band = Shape::RoundedRect({24, 92, 80, 16}, 6);
    Shape crown = body.Union(band);
    c.DropShadow(crown, {0, 4}, 4, Color(0.1f, 0.02f, 0, 0.45f));
    c.Fill(crown, kGoldDark);
    c.Fill(crown.Grow(-4), Paint::Linear({0, 30}, kGoldLight, {0, 108}, kGold));
    c.Fill(band.Grow(-4), Paint::Linear({0, 92}, kGold, {0, 108}, Color::Hex(0xe88a10)));
    for (Vec2 tip : {Vec2{16, 40}, Vec2{64, 26}, Vec2{112, 40}}) {
        c.Fill(Shape::Circle(tip, 9), kGoldDark);
        c.Fill(Shape::Circle(tip, 6), kGoldLight);
    }
    c.Fill(Shape::Circle({64, 78}, 8), Color::Hex(0xff4f8b));
    c.Fill(Shape::Circle({61, 75}, 3), Color(1, 1, 1, 0.8f));
    return c.ToSprite(kWorldPpu * 128 / 102);  // 0.8 units across
}

std::shared_ptr<engine::Sprite> PaintHeaderBand() {
    PixelCanvas c(666, 109);
    Shape band = Shape::RoundedRect({2, 2, 662, 105}, 40);
    c.Fill(band, Paint::Linear({0, 2}, Color(0.62f, 0.7f, 1, 0.22f), {0, 107}, Color(0.3f, 0.36f, 0.85f, 0.16f)));
    c.InnerShadow(band, {0, -3}, 5, Color(0.02f, 0.03f, 0.2f, 0.18f));
    c.Stroke(band.Grow(-1), 2, Color(0.72f, 0.8f, 1, 0.35f));
    return c.ToSprite(64);
}

std::shared_ptr<engine::Sprite> PaintNewBestBadge() {
    const LetteringPainter::LetterStyle style{Color::Hex(0xfff5a0), Color::Hex(0xffa51a), Color::Hex(0x7a1f5a)};
    auto word = LetteringPainter::PaintWord("New Best!", 110, style, kWorldPpu);
    if (word) return word;
    PixelCanvas c(420, 110);  // no font: a plain golden ribbon
    Shape ribbon = Capsule(420, 110, 6);
    c.Fill(ribbon, style.outline);
    c.Fill(ribbon.Grow(-8), Paint::Linear({0, 14}, style.top, {0, 96}, style.bottom));
    return c.ToSprite(kWorldPpu);
}

std::shared_ptr<engine::Sprite> PaintToggleTrack() {
    PixelCanvas c(128, 64);
    Shape track = Capsule(128, 64, 2);
    c.Fill(track, Color::White());
    c.InnerShadow(track, {0, 3}, 4, Color(0, 0, 0, 0.3f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{32, 0, 32, 0});
}

std::shared_ptr<engine::Sprite> PaintToggleKnob() {
    PixelCanvas c(64, 64);
    Shape knob = Shape::Circle({32, 31}, 26);
    c.DropShadow(knob, {0, 3}, 3, Color(0, 0, 0.1f, 0.45f));
    c.Fill(knob, Paint::Linear({0, 5}, Color::White(), {0, 57}, Color::Hex(0xdfe4f5)));
    return c.ToSprite(kUiPixelsPerUnit);
}

std::shared_ptr<engine::Sprite> PaintTitleWord(const char* word, unsigned topColour, unsigned bottomColour) {
    const LetteringPainter::LetterStyle style{Color::Hex(topColour), Color::Hex(bottomColour), Color::Hex(0x141a5c)};
    auto sprite = LetteringPainter::PaintWord(word, 200, style, kUiPixelsPerUnit);
    if (sprite) return sprite;
    PixelCanvas c(480, 160);
    c.Fill(Capsule(480, 160, 8), Paint::Linear({0, 8}, style.top, {0, 152}, style.bottom));
    return c.ToSprite(kUiPixelsPerUnit);
}

}  // namespace Quarn::UiPainter
