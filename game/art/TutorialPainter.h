// TutorialPainter draws the tutorial's overlay: the pointing glove (open and pressing), the
// gold frame around the cells a step asks for, and the plain veil the dim layer is cut from.
// Stateless; ArtBook calls it once per sprite and keeps the results.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace Quarn::TutorialPainter {

// The glove, about 1.4 x 1.4 units at scale 1 (a little less is ink), its pivot on the tip of the pointing finger
// (which points up and to the left, so the hand trails below and to the right of its target).
// Pressed: the finger bent onto the spot, with a ring of light where it touches.
std::shared_ptr<engine::Sprite> PaintHand(bool pressed);

// The highlight frame, drawn sliced: a gold rim with a soft glow outside it. The veil's colour
// fills the rim's rounded corners, so the frame closes the dim layer's square hole; the sprite
// reaches kFramePad beyond the hole on every side (the glow).
std::shared_ptr<engine::Sprite> PaintHighlightFrame();
constexpr float kFramePad = 14.0f / 128.0f;  // world units

// A small white square, stretched and tinted into the dim layer's panels.
std::shared_ptr<engine::Sprite> PaintVeil();

}  // namespace Quarn::TutorialPainter
