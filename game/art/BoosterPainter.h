// BoosterPainter draws the boosters' sprites: the three buttons (navy disc in a blue rim, white
// icon, red count badge, green plus, red cancel mark, the pulsing ring, the dimming veil and
// the glow of a booster arriving), the star bar (groove, golden fill, ticks, star), the chest
// closed and open with its bubble, the flying booster icons and their trail, the bomb's target
// corners and its blast. World sprites at ArtBook::kCellPixels per unit (one cell is one unit).
// Stateless; BoosterArt calls each once and keeps the results.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "game/rules/BoosterType.h"

namespace Quarn::BoosterPainter {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// --- the buttons (a 1.6-unit disc) ---
SpritePtr PaintButtonDisc();
SpritePtr PaintButtonIcon(BoosterType type);  // white, about 0.9 units
SpritePtr PaintCountBadge();                  // red disc with a white rim, for the count
SpritePtr PaintPlusMark();                    // green disc with a white plus
SpritePtr PaintCancelMark();                  // red disc with a white cross
SpritePtr PaintButtonHighlight();             // a white glowing ring around the disc, tinted by alpha
SpritePtr PaintButtonDisabled();              // a dark veil over the disc
SpritePtr PaintReceivedGlow();                // golden rays and halo

// --- the star bar ---
// The groove: kStarBarLength units long; its width sets the bar's length.
inline constexpr float kStarBarLength = 6.0f;
SpritePtr PaintStarBarTrack();
SpritePtr PaintStarBarFill();  // golden, 9-sliced
SpritePtr PaintStarBarTick();
SpritePtr PaintStar();      // the golden star at the bar's tip and in flight
SpritePtr PaintStarGlow();  // the bar's glow when stars arrive

// --- the chest ---
SpritePtr PaintChest(bool open);
SpritePtr PaintChestBubble();  // white speech bubble, its tail pointing right at the chest

// --- flying booster icons ---
SpritePtr PaintFlyingIcon(BoosterType type);  // the icon on a small glossy disc
SpritePtr PaintFlyingTrail();

// --- the bomb ---
// The top-left corner of the target frame; its pivot is the corner point.
SpritePtr PaintTargetCorner();
SpritePtr PaintBlastFlash();
SpritePtr PaintBlastRing();

}  // namespace Quarn::BoosterPainter
