// BackdropPainter draws the play screen's large surfaces: the full-screen background (a
// vertical gradient with soft light shapes) and the board's 9-sliced backing panel. Stateless;
// called once each by ArtBook.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace Quarn::BackdropPainter {

// 360 x 640 pixels at 32 per unit: a 9:16 view 20 units tall; the game stretches it.
std::shared_ptr<engine::Sprite> PaintBackground();
// 128 pixels square at 128 per unit with 48-pixel borders, for drawing sliced at any size.
std::shared_ptr<engine::Sprite> PaintBoardFrame();

}  // namespace Quarn::BackdropPainter
