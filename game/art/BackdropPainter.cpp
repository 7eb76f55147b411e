/*
 * Builds two sprites on pixel canvases whose y runs downwards, each from back to front: the base
 * gradient first, then light or shading over it. The background takes its discs and dots from two
 * fixed tables, so nothing in the picture varies from call to call. No state is kept in between.
 */
#include "game/art/BackdropPainter.h"

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"

namespace Quarn::BackdropPainter {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

// For a disc, alpha is the strength at the centre; for a dot, it is the strength of the glow
// around a small circle.
struct SoftShape {
    Vec2 centre;
    float radius;
    float alpha;
};

// Large blurred discs and a few small dots, placed by hand to frame the board.
constexpr SoftShape kDiscs[] = {
    {{40, 70}, 120, 0.10f},
    {{330, 190}, 90, 0.08f},
    {{300, 600}, 150, 0.07f},
    {{20, 470}, 80, 0.06f},
};
constexpr SoftShape kDots[] = {
    {{70, 150}, 5, 0.35f}, {{300, 80}, 4, 0.30f},  {{330, 420}, 6, 0.22f}, {{36, 560}, 4, 0.28f},
    {{180, 36}, 3, 0.35f}, {{250, 610}, 3, 0.30f}, {{20, 300}, 3, 0.25f},
};

}  // namespace

std::shared_ptr<engine::Sprite> PaintBackground() {
    const int w = 360, h = 640;
    PixelCanvas c(w, h);
    c.Fill(Shape::Rectangle({0, 0, float(w), float(h)}),
           Paint::Linear({0, 0}, {0, float(h)},
                         {{0, kBackgroundTop},
                          {0.55f, ArtPalette::Mix(kBackgroundTop, kBackgroundBottom, 0.6f)},
                          {1, kBackgroundBottom}}));
    // A soft light from the top centre.
    c.Fill(Shape::Ellipse({180, 0}, {260, 220}),
           Paint::Radial({180, 0}, 260, kSkyLight.WithAlpha(0.22f), kSkyLight.WithAlpha(0)), BlendMode::Screen);
    // Screen only lightens what lies below. The first disc goes from alpha 0.10 at its centre to
    // 0.02 at its rim.
    for (const SoftShape& d : kDiscs)
        c.Fill(Shape::Circle(d.centre, d.radius),
               Paint::Radial(d.centre, d.radius, kWhite.WithAlpha(d.alpha), kWhite.WithAlpha(d.alpha * 0.2f)),
               BlendMode::Screen);
    for (const SoftShape& d : kDots) c.Glow(Shape::Circle(d.centre, d.radius), 6, kWhite.WithAlpha(d.alpha));
    return c.ToSprite(32);
}

std::shared_ptr<engine::Sprite> PaintBoardFrame() {
    PixelCanvas c(128, 128);
    // The corner radius of 34 must stay below the 48-pixel border given to ToSprite, or the
    // stretched 32-pixel middle would take in part of the curve.
    Shape panel = Shape::RoundedRect({0, 0, 128, 128}, 34);
    c.Fill(panel, Paint::Linear({0, 0}, kBoardTop, {0, 128}, kBoardBottom));
    c.InnerShadow(panel, {0, -4}, 6, kShadow.WithAlpha(0.35f));
    c.Stroke(panel.Grow(-1.5f), 3, kBoardRim.WithAlpha(0.85f));
    return c.ToSprite(128, {0.5f, 0.5f}, {48, 48, 48, 48});
}

}  // namespace Quarn::BackdropPainter
