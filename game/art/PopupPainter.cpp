#include "game/art/PopupPainter.h"

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"
#include "game/art/EndScreenPainter.h"
#include "game/art/UiPainter.h"

namespace Quarn::PopupPainter {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kPpu = UiPainter::kUiPixelsPerUnit;

// The speaker both sound icons share, a little left of centre to leave room for the waves.
Shape Speaker() {
    Shape box = Shape::RoundedRect({14, 46, 26, 36}, 6);
    Shape cone = Shape::Polygon({{32, 48}, {66, 20}, {66, 108}, {32, 80}}, 5);
    return box.Union(cone);
}

// Two beamed eighth notes: tilted heads at the foot, stems up their right sides, a slanted beam.
Shape BeamedNotes() {
    auto head = [](Vec2 at) { return Shape::Ellipse(at, {17, 12}).Rotate(-22, at); };
    Shape heads = head({40, 96}).Union(head({92, 86}));
    Shape stems = Shape::RoundedRect({50, 30, 8, 66}, 3).Union(Shape::RoundedRect({102, 20, 8, 66}, 3));
    Shape beam = Shape::Polygon({{50, 26}, {110, 14}, {110, 34}, {50, 46}}, 3);
    return heads.Union(stems).Union(beam);
}

Shape RatingStarShape() { return Shape::Star({80, 84}, 5, 72, 32, 0, 9); }

}  // namespace

std::shared_ptr<engine::Sprite> PaintResumeIcon() {
    return EndScreenPainter::PaintWhiteIcon(Shape::Polygon({{38, 20}, {108, 64}, {38, 108}}, 10));
}

std::shared_ptr<engine::Sprite> PaintSoundOnIcon() {
    const Vec2 centre{66, 64};
    Shape waves = Shape::Arc(centre, 22, 10, -48, 48).Union(Shape::Arc(centre, 44, 10, -50, 50));
    return EndScreenPainter::PaintWhiteIcon(Speaker().Union(waves));
}

std::shared_ptr<engine::Sprite> PaintSoundOffIcon() {
    const Vec2 at{96, 64};
    constexpr float kArm = 17;
    Shape cross = Shape::Capsule(at - Vec2{kArm, kArm}, at + Vec2{kArm, kArm}, 6)
                      .Union(Shape::Capsule(at - Vec2{kArm, -kArm}, at + Vec2{kArm, -kArm}, 6));
    return EndScreenPainter::PaintWhiteIcon(Speaker().Union(cross));
}

std::shared_ptr<engine::Sprite> PaintMusicOnIcon() { return EndScreenPainter::PaintWhiteIcon(BeamedNotes()); }

// A slash through the notes, with a clear gap either side so it reads at button size.
std::shared_ptr<engine::Sprite> PaintMusicOffIcon() {
    const Vec2 from{20, 22}, to{108, 110};
    Shape gap = Shape::Capsule(from, to, 13);
    return EndScreenPainter::PaintWhiteIcon(BeamedNotes().Subtract(gap).Union(Shape::Capsule(from, to, 6)));
}

std::shared_ptr<engine::Sprite> PaintPrivacyIcon() {
    Shape shield = Shape::Polygon({{64, 10}, {108, 26}, {104, 70}, {64, 118}, {24, 70}, {20, 26}}, 10);
    Shape tick = Shape::Capsule({44, 64}, {58, 80}, 7).Union(Shape::Capsule({58, 80}, {86, 46}, 7));
    return EndScreenPainter::PaintWhiteIcon(shield.Subtract(tick));
}

std::shared_ptr<engine::Sprite> PaintExitIcon() {
    Shape frame = Shape::RoundedRect({16, 14, 56, 100}, 10).Subtract(Shape::RoundedRect({28, 26, 32, 76}, 4));
    Shape door = Shape::Polygon({{28, 26}, {54, 34}, {54, 112}, {28, 102}}, 2);
    Shape arrow = Shape::Capsule({62, 64}, {100, 64}, 8).Union(Shape::Polygon({{90, 42}, {120, 64}, {90, 86}}, 4));
    return EndScreenPainter::PaintWhiteIcon(frame.Union(door).Union(arrow));
}

// Eight square-cut teeth round a disc with a hole: the settings gear.
std::shared_ptr<engine::Sprite> PaintSettingsIcon() {
    const Vec2 centre{64, 64};
    Shape gear = Shape::Circle(centre, 40);
    for (int i = 0; i < 8; ++i) gear = gear.Union(Shape::RoundedRect({54, 8, 20, 30}, 5).Rotate(float(i) * 45, centre));
    return EndScreenPainter::PaintWhiteIcon(gear.Subtract(Shape::Circle(centre, 17)));
}

std::shared_ptr<engine::Sprite> PaintRatingStar(bool lit) {
    PixelCanvas c(160, 160);
    const Shape star = RatingStarShape();
    if (!lit) {
        // A hollow pressed into the panel, so the unlit stars still show how many there are.
        c.Fill(star.Grow(3), kWhite.WithAlpha(0.22f));
        c.Fill(star, Paint::Linear({0, 12}, kBackgroundBottom, {0, 150}, kHollow));
        c.InnerShadow(star, {0, 5}, 5, kBlack.WithAlpha(0.6f));
        return c.ToSprite(kPpu);
    }
    c.Glow(star, 8, kGoldGlow.WithAlpha(0.45f));
    c.DropShadow(star, {0, 5}, 4, kShadow.WithAlpha(0.45f));
    c.Fill(star.Grow(5), kGoldEdge);
    c.Fill(star, Paint::Linear({0, 14}, kGoldPale, {0, 150}, kGoldDeep));
    c.Bevel(star, 5, kWhite.WithAlpha(0.55f), kGoldShade.WithAlpha(0.4f));
    // Gloss over the upper arms.
    c.Fill(Shape::Ellipse({80, 58}, {48, 22}),
           Paint::Linear({0, 36}, kWhite.WithAlpha(0.55f), {0, 80}, kWhite.WithAlpha(0.05f)), star);
    c.Fill(Shape::Star({80, 92}, 5, 26, 12, 0, 3), kGold.WithAlpha(0.6f), BlendMode::Normal);
    return c.ToSprite(kPpu);
}

}  // namespace Quarn::PopupPainter
