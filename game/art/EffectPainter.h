// EffectPainter draws the short-lived effect sprites: the woody break flash frames (one per
// breaking order, so a cleared line flashes as a wave), the splinter for break particles and
// the bomb booster's piece. Stateless; ArtBook calls each once and keeps the results.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace Quarn::EffectPainter {

constexpr int kWoodyFrameCount = 10;  // breaking orders 0..9

// `lines` 1, 2 or 3: the flash grows richer with the number of lines broken at once.
std::vector<std::shared_ptr<engine::Sprite>> PaintWoodyFrames(int lines);
std::shared_ptr<engine::Sprite> PaintShard();
std::shared_ptr<engine::Sprite> PaintBomb();

}  // namespace Quarn::EffectPainter
