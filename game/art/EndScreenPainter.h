// EndScreenPainter draws the sprites of the end-of-match screens: the glossy action button and
// the round tool buttons with their white icons, the continue screen's countdown dial, banner
// words, and the new-best celebration's light rays, trophy, firework spark, confetti scrap and
// dim shade. Every sprite is a UI sprite (100 px per unit, one pixel per canvas unit).
// Stateless; ArtBook calls each once and keeps the results.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Shape.h"
#include "engine/render/Sprite.h"
#include "game/art/LetteringPainter.h"

namespace engine {
class PixelCanvas;
}

namespace Quarn::EndScreenPainter {

// A rounded capsule in a light, base and dark tone (gradient top to bottom, dark lip below),
// 220 x 150 px with 70 px borders on every side, so any button size keeps its corners.
std::shared_ptr<engine::Sprite> PaintActionButton(engine::Color light, engine::Color base, engine::Color dark);
// A 180 px disc in the three tones, with its lip and gloss.
std::shared_ptr<engine::Sprite> PaintRoundButton(engine::Color light, engine::Color base, engine::Color dark);

// `icon` in white with a soft shadow, drawn on `canvas` (128 px square for the icons below).
void DrawWhiteIcon(engine::PixelCanvas& canvas, const engine::Shape& icon);
// The same on a 128 px canvas of its own.
std::shared_ptr<engine::Sprite> PaintWhiteIcon(const engine::Shape& icon);

// White 128 px icons with a soft shadow, to sit on the buttons.
std::shared_ptr<engine::Sprite> PaintReplayIcon();       // a circular arrow
std::shared_ptr<engine::Sprite> PaintLeaderboardIcon();  // a three-step podium
std::shared_ptr<engine::Sprite> PaintStarIcon();
std::shared_ptr<engine::Sprite> PaintShareIcon();  // three linked dots
std::shared_ptr<engine::Sprite> PaintVideoIcon();  // a film camera

// A 320 px navy dial in a golden ring, for a big number.
std::shared_ptr<engine::Sprite> PaintCountdownDial();
// A word in banner lettering; a plain capsule in the style's colours when no font is there.
std::shared_ptr<engine::Sprite> PaintBannerWord(std::string_view word, float pixelsPerEm,
                                                const LetteringPainter::LetterStyle& style);

// --- the celebration ---
// 512 px warm rays fading out from the centre, to turn behind the trophy.
std::shared_ptr<engine::Sprite> PaintLightRays();
// A golden cup with a star on a dark plinth, 320 x 400 px.
std::shared_ptr<engine::Sprite> PaintTrophy();
// A white firework streak pointing up, its glowing head at the top (tinted per firework).
std::shared_ptr<engine::Sprite> PaintSpark();
// A small white paper scrap (tinted per piece).
std::shared_ptr<engine::Sprite> PaintConfetti();
// A white veil, denser at the edges; tinted black it dims the play screen behind the cup.
std::shared_ptr<engine::Sprite> PaintCelebrationShade();

}  // namespace Quarn::EndScreenPainter
