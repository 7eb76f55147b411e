/*
 * Paints the interface's panels, focus rings, bars, buttons, crown, badge and title words, each on
 * a fresh canvas that is turned into a sprite. Shapes are layered from shadow to face to rim or
 * gloss, so the order of the calls decides what shows. Sprites meant to stretch carry borders that
 * match their drawn corners or caps, and a change to one must be carried to the other. The
 * lettered sprites fall back to a plain gradient capsule when PaintWord returns null.
 */
#include "game/art/UiPainter.h"

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"
#include "game/art/LetteringPainter.h"
#include "game/foundation/Translate.h"

namespace Quarn::UiPainter {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::SpriteBorder;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kWorldPpu = 128;

// A horizontal capsule across the whole canvas, inset by `inset`.
Shape Capsule(float w, float h, float inset) {
    // The radius is half the inset height, which makes the ends true half circles. With (96, 48,
    // 2) the shape is 92 by 44 with radius 22. The inset must stay below half the height.
    return Shape::RoundedRect({inset, inset, w - 2 * inset, h - 2 * inset}, h * 0.5f - inset);
}

// A disc lifted `lift` pixels off the screen: its drop shadow, and a face lit from the top.
Shape RaisedDisc(PixelCanvas& c, Vec2 centre, float radius, float lift, float shadowAlpha, Color top, Color bottom) {
    // Returns the disc so that a caller can add a rim to it. The caller must leave room under the
    // disc for the shadow: the pause button's reaches 62 + 54 = 116 on a canvas of 128, and the
    // shadow drops 5 more.
    Shape disc = Shape::Circle(centre, radius);
    c.DropShadow(disc, {0, lift}, lift, kShadow.WithAlpha(shadowAlpha));
    c.Fill(disc, Paint::Linear({0, centre.y - radius}, top, {0, centre.y + radius}, bottom));
    return disc;
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintRoundedPanel() {
    PixelCanvas c(160, 160);
    // The corners end 6 + 44 = 50 pixels in from the left and 4 + 44 = 48 from the top, inside the
    // 64 pixel border, so only the plain 32 pixel middle stretches.
    Shape panel = Shape::RoundedRect({6, 4, 148, 150}, 44);
    c.DropShadow(panel, {0, 4}, 4, kShadow.WithAlpha(0.45f));
    c.Fill(panel, Paint::Linear({0, 4}, kPanelTop, {0, 154}, kPanelBottom));
    c.InnerGlow(panel, 10, kWhite.WithAlpha(0.10f));
    c.Stroke(panel.Grow(-2), 4, kBoardRim.WithAlpha(0.9f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{64, 64, 64, 64});
}

namespace {

// Only the outline is painted: the button under it keeps its own face.
std::shared_ptr<engine::Sprite> PaintRing(int side, Shape ring, SpriteBorder border) {
    // The strokes run from widest to narrowest along the same path. Each leaves the edges of the
    // one before showing, which gives a faint halo, a dark edge and a gold line. In another order
    // the wide ones would bury the gold.
    PixelCanvas c(side, side);
    c.Stroke(ring, 26, kGoldLight.WithAlpha(0.2f));
    c.Stroke(ring, 16, kInk.WithAlpha(0.75f));
    c.Stroke(ring, 11, Paint::Linear({0, 16}, kGoldLight, {0, float(side) - 16}, kGold));
    c.Stroke(ring.Grow(3.5f), 2, kWhite.WithAlpha(0.7f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, border);
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintFocusRing() {
    // The borders leave 128 - 2 * 56 = 16 pixels in the middle to stretch with the button.
    return PaintRing(128, Shape::RoundedRect({22, 22, 84, 84}, 40), SpriteBorder{56, 56, 56, 56});
}

std::shared_ptr<engine::Sprite> PaintRoundFocusRing() {
    // Twice the size, so that at a button's size its line is as thick as the frame's.
    return PaintRing(256, Shape::Circle({128, 128}, kRoundFocusRingRadius), SpriteBorder{});
}

std::shared_ptr<engine::Sprite> PaintProgressTrack() {
    PixelCanvas c(96, 48);
    // The caps end at 2 + 22 = 24 pixels, exactly the side borders, so they keep their width while
    // the middle stretches.
    Shape groove = Capsule(96, 48, 2);
    c.Fill(groove, kInk);
    c.InnerShadow(groove, {0, 3}, 4, kBlack.WithAlpha(0.55f));
    c.Stroke(groove.Grow(-1), 2, kBoardRim.WithAlpha(0.45f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{24, 0, 24, 0});
}

std::shared_ptr<engine::Sprite> PaintProgressFill() {
    PixelCanvas c(96, 48);
    // Inset 6 gives radius 18, so the caps end at 24 like the track's, and the bar lies 4 pixels
    // inside the groove when both are drawn at the same size.
    Shape bar = Capsule(96, 48, 6);
    c.Fill(bar, Paint::Linear({0, 6}, kGoldLight, {0, 42}, kAmber));
    c.Bevel(bar, 4, kWhite.WithAlpha(0.45f), kGoldShade.WithAlpha(0.35f));
    // Gloss on the upper half.
    c.Fill(Shape::RoundedRect({16, 11, 64, 9}, 4.5f), kWhite.WithAlpha(0.45f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{24, 0, 24, 0});
}

std::shared_ptr<engine::Sprite> PaintPauseButton() {
    PixelCanvas c(128, 128);
    Shape disc = RaisedDisc(c, {64, 62}, 54, 5, 0.5f, kPanelBottom, kBackgroundBottom);
    c.Stroke(disc.Grow(-2), 4, kBoardRim.WithAlpha(0.8f));
    // The bars cover 39 to 55 and 73 to 89, even about x = 64, and their middle at y = 62 matches
    // the disc's centre.
    for (float x : {47.0f, 81.0f}) {
        Shape bar = Shape::RoundedRect({x - 8, 38, 16, 48}, 6);
        c.DropShadow(bar, {0, 3}, 2, kShadow.WithAlpha(0.4f));
        c.Fill(bar, Paint::Linear({0, 38}, kWhite, {0, 86}, kFrost));
    }
    // The density is about 142.5, which brings the 128 pixel canvas to 115 / 128 = 0.9 units.
    return c.ToSprite(kWorldPpu * 128 / 115);  // the disc is 0.9 units across
}

std::shared_ptr<engine::Sprite> PaintCalendarButton() {
    PixelCanvas c(128, 128);
    Shape disc = RaisedDisc(c, {64, 62}, 54, 5, 0.5f, kPanelBottom, kBackgroundBottom);
    c.Stroke(disc.Grow(-2), 4, kBoardRim.WithAlpha(0.8f));
    // A page of a wall calendar: a red top, two rings, a grid of days.
    Shape page = Shape::RoundedRect({36, 38, 56, 50}, 8);
    c.DropShadow(page, {0, 3}, 2, kShadow.WithAlpha(0.4f));
    c.Fill(page, Paint::Linear({0, 38}, kWhite, {0, 88}, kFrost));
    // The rectangle squares off the lower corners of the red strip, while the upper ones keep the
    // page's radius of 8 and follow its outline.
    Shape top = Shape::RoundedRect({36, 38, 56, 16}, 8).Union(Shape::Rectangle({36, 46, 56, 8}));
    c.Fill(top, Paint::Linear({0, 38}, kBadgeRed, {0, 54}, kBadgeRedDeep));
    // The rings run from y = 31 to 45, across the page's top edge at 38, so they are painted after
    // the page and its red strip.
    for (float x : {50.0f, 78.0f}) c.Fill(Shape::RoundedRect({x - 3, 31, 6, 14}, 3), kWhite);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            c.Fill(Shape::RoundedRect({45 + float(col) * 14, 60 + float(row) * 12, 9, 8}, 2),
                   row == 1 && col == 1 ? kGold : kBoardTop);
    return c.ToSprite(kWorldPpu * 128 / 115);  // as the pause button: 0.9 units across
}

std::shared_ptr<engine::Sprite> PaintCrown() {
    PixelCanvas c(128, 128);
    Shape body = Shape::Polygon({{16, 44}, {42, 70}, {64, 30}, {86, 70}, {112, 44}, {102, 100}, {26, 100}}, 5);
    Shape band = Shape::RoundedRect({24, 92, 80, 16}, 6);
    Shape crown = body.Union(band);
    c.DropShadow(crown, {0, 4}, 4, kWarmShadow.WithAlpha(0.45f));
    c.Fill(crown, kBronze);
    // Shrinking by 4 leaves the bronze underneath showing as an outline. The band is shrunk the
    // same way and painted afterwards, over the foot of the body.
    c.Fill(crown.Grow(-4), Paint::Linear({0, 30}, kGoldLight, {0, 108}, kGold));
    c.Fill(band.Grow(-4), Paint::Linear({0, 92}, kGold, {0, 108}, kGoldDeep));
    // The balls sit 4 pixels above the polygon's points, which are at y = 44, 30 and 44.
    for (Vec2 tip : {Vec2{16, 40}, Vec2{64, 26}, Vec2{112, 40}}) {
        c.Fill(Shape::Circle(tip, 9), kBronze);
        c.Fill(Shape::Circle(tip, 6), kGoldLight);
    }
    c.Fill(Shape::Circle({64, 78}, 8), kRose);
    c.Fill(Shape::Circle({61, 75}, 3), kWhite.WithAlpha(0.8f));
    return c.ToSprite(kWorldPpu * 128 / 102);  // 0.8 units across
}

std::shared_ptr<engine::Sprite> PaintHeaderBand() {
    PixelCanvas c(666, 109);
    Shape band = Shape::RoundedRect({2, 2, 662, 105}, 40);
    // Both ends of the gradient are mostly transparent, so whatever lies behind the band shows
    // through.
    c.Fill(band, Paint::Linear({0, 2}, kBoardRim.WithAlpha(0.22f), {0, 107}, kBoardTop.WithAlpha(0.16f)));
    c.InnerShadow(band, {0, -3}, 5, kShadow.WithAlpha(0.18f));
    c.Stroke(band.Grow(-1), 2, kSkyLight.WithAlpha(0.35f));
    return c.ToSprite(64);
}

std::shared_ptr<engine::Sprite> PaintNewBestBadge() {
    const LetteringPainter::LetterStyle style{kGoldPale, kAmber, kBerry};
    auto word = LetteringPainter::PaintWord(TrNoop("New Best!"), 110, style, kWorldPpu);
    if (word) return word;
    PixelCanvas c(420, 110);  // no font: a plain golden ribbon
    Shape ribbon = Capsule(420, 110, 6);
    c.Fill(ribbon, style.outline);
    // The inner capsule runs from 6 + 8 = 14 to 110 - 14 = 96, the same span as its gradient.
    c.Fill(ribbon.Grow(-8), Paint::Linear({0, 14}, style.top, {0, 96}, style.bottom));
    return c.ToSprite(kWorldPpu);
}

std::shared_ptr<engine::Sprite> PaintToggleTrack() {
    PixelCanvas c(128, 64);
    // The caps end at 2 + 30 = 32, which the side borders match.
    Shape track = Capsule(128, 64, 2);
    c.Fill(track, kWhite);
    c.InnerShadow(track, {0, 3}, 4, kBlack.WithAlpha(0.3f));
    return c.ToSprite(kUiPixelsPerUnit, {0.5f, 0.5f}, SpriteBorder{32, 0, 32, 0});
}

std::shared_ptr<engine::Sprite> PaintToggleKnob() {
    PixelCanvas c(64, 64);
    RaisedDisc(c, {32, 31}, 26, 3, 0.45f, kWhite, kFrost);
    return c.ToSprite(kUiPixelsPerUnit);
}

// The word must not be null, since it is turned into a string_view. The fallback carries no text,
// only the two colours.
std::shared_ptr<engine::Sprite> PaintTitleWord(const char* word, Color top, Color bottom) {
    const LetteringPainter::LetterStyle style{top, bottom, kInk};
    auto sprite = LetteringPainter::PaintWord(word, 200, style, kUiPixelsPerUnit);
    if (sprite) return sprite;
    PixelCanvas c(480, 160);
    c.Fill(Capsule(480, 160, 8), Paint::Linear({0, 8}, style.top, {0, 152}, style.bottom));
    return c.ToSprite(kUiPixelsPerUnit);
}

}  // namespace Quarn::UiPainter
