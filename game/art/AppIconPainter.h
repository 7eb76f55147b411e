// AppIconPainter paints the game's icon for the home screen and the browser: four blocks of
// the board's own art in a square on the play screen's blue. The picture fills the whole
// square (platforms cut their own shape out of it) and keeps its blocks inside the middle 60%,
// so a round or squircle mask never cuts into them. Plain functions; the icon tool calls them.
#pragma once

#include "engine/render/PixelCanvas.h"

namespace Quarn::AppIconPainter {

// The icon, `size` pixels square (16 to 1024).
engine::PixelCanvas Paint(int size);

}  // namespace Quarn::AppIconPainter
