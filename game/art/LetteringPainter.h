// LetteringPainter draws a word as a game banner: bold letters from the engine's default
// font with a vertical gradient fill, a gloss, a thick dark outline, a 3D drop edge and a
// shadow. The glyphs are rasterised once into coverage masks that act as Shapes, so the
// canvas's anti-aliased fills and gradients apply to them. Stateless; main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Quarn::LetteringPainter {

struct LetterStyle {
    engine::Color top, bottom;  // fill gradient
    engine::Color outline;      // outline and drop edge
};

// The word at `pixelsPerEm`, as a sprite of `pixelsPerUnit`; null when no font is available.
std::shared_ptr<engine::Sprite> PaintWord(std::string_view word, float pixelsPerEm, const LetterStyle& style,
                                          float pixelsPerUnit);

}  // namespace Quarn::LetteringPainter
