// CellPainter draws the board's square art: a colour's four cell sprites and the empty
// square. A colour's base is drawn once and its star and highlight variants are that base
// with shared overlays composited on top, so drawing all colours stays cheap. With patterns,
// each piece colour also carries its own glyph pressed into the face (dot, ring, cross, ...),
// so the colours are told apart by shape as well as hue; on a star cell the glyph moves to the
// face's lower corner, beside the star. Owned by ArtBook's cache; any thread.
#pragma once

#include <optional>

#include "engine/render/PixelCanvas.h"
#include "engine/render/Shape.h"
#include "game/art/GridElementTypeData.h"

namespace Quarn {

class CellPainter {
public:
    CellPainter();

    GridElementTypeData Paint(GridElementType type, bool patterned = false) const;
    std::shared_ptr<engine::Sprite> PaintEmpty() const;
    // A colour's plain block, kCellPixels square (the app's icon is built from these too).
    static engine::PixelCanvas DrawBase(GridElementType type);
    // The colour's glyph, centred on `centre`, `scale` 1 for a full cell; empty for Gray.
    static std::optional<engine::Shape> Glyph(GridElementType type, engine::Vec2 centre, float scale);

private:
    static engine::PixelCanvas DrawStarOverlay();
    static engine::PixelCanvas DrawHighlightOverlay();

    engine::PixelCanvas star_;
    engine::PixelCanvas highlight_;
};

}  // namespace Quarn
