// MarkerPainter draws the rotate booster's marker: a round badge with a clockwise circular
// arrow, shown over each tray slot while rotate mode is on. Stateless; ArtBook calls it once
// and keeps the result.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace Quarn::MarkerPainter {

// About one unit across.
std::shared_ptr<engine::Sprite> PaintRotateMarker();

}  // namespace Quarn::MarkerPainter
