// CellPainter draws the board's square art: a colour's four cell sprites and the empty
// square. A colour's base is drawn once and its star and highlight variants are that base
// with shared overlays composited on top, so drawing all colours stays cheap. Owned by
// ArtBook's cache; main thread only.
#pragma once

#include "engine/render/PixelCanvas.h"
#include "game/art/GridElementTypeData.h"

namespace Quarn {

class CellPainter {
public:
    CellPainter();

    GridElementTypeData Paint(GridElementType type) const;
    std::shared_ptr<engine::Sprite> PaintEmpty() const;
    // A colour's plain block, kCellPixels square (the app's icon is built from these too).
    static engine::PixelCanvas DrawBase(GridElementType type);

private:
    static engine::PixelCanvas DrawStarOverlay();
    static engine::PixelCanvas DrawHighlightOverlay();

    engine::PixelCanvas star_;
    engine::PixelCanvas highlight_;
};

}  // namespace Quarn
