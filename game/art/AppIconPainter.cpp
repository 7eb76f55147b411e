/*
 * Builds the icon on a square canvas in layers: a vertical gradient, a soft glow over its upper
 * part, the blocks' shadow, then the blocks. All measures are fractions of the side, so the layout
 * is the same at any size.
 */
#include "game/art/AppIconPainter.h"

#include <algorithm>
#include <array>

#include "engine/render/Paint.h"
#include "engine/render/Shape.h"
#include "game/art/ArtPalette.h"
#include "game/art/CellPainter.h"

namespace Quarn::AppIconPainter {

using engine::Paint;
using engine::PixelCanvas;
using engine::Rect;
using engine::Shape;
using engine::Vec2;

engine::PixelCanvas Paint(int size) {
    size = std::clamp(size, 16, 1024);
    const float s = float(size);
    PixelCanvas icon(size, size);
    const Shape square = Shape::Rectangle({0, 0, s, s});
    icon.Fill(square, Paint::Linear({0, 0}, ArtPalette::kBackgroundTop, {0, s}, ArtPalette::kBackgroundBottom));
    icon.Fill(square, Paint::Radial({s * 0.5f, s * 0.3f}, s * 0.6f, ArtPalette::kSkyLight.WithAlpha(0.35f),
                                    ArtPalette::kSkyLight.WithAlpha(0)));

    // Two by two blocks in the middle, as a piece dropped on the board.
    const std::array<GridElementType, 4> colours = {GridElementType::Red, GridElementType::Yellow,
                                                    GridElementType::Blue, GridElementType::Green};
    // At size 1000 a cell is 290 and the gap 15, so the group is 595 wide and starts at 202.5,
    // leaving about a fifth of the side free all round.
    const float cell = s * 0.29f, gap = s * 0.015f;
    const float origin = (s - (2 * cell + gap)) * 0.5f;
    // The blocks get their own clear canvas because the shadow is cast from their joint outline.
    PixelCanvas blocks(size, size);
    for (int i = 0; i < 4; ++i) {
        const Rect at{origin + float(i % 2) * (cell + gap), origin + float(i / 2) * (cell + gap), cell, cell};
        blocks.DrawScaled(CellPainter::DrawBase(colours[size_t(i)]), at);
    }
    icon.DrawShadowOf(blocks, {0, s * 0.02f}, s * 0.03f, ArtPalette::kShadow.WithAlpha(0.55f));
    icon.Draw(blocks);
    return icon;
}

}  // namespace Quarn::AppIconPainter
