// UiPainter draws the sprites of the screens: the rounded popup panel, the progress bar's
// track and fill, the header's pause button and crown, the new-best badge, the on/off
// switch's track and knob, and the game's title words. Panels and bars are 9-sliced so one
// small image serves every size. Stateless; called once per sprite by ArtBook.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace Quarn::UiPainter {

// UI sprites carry 100 pixels per unit, so one sprite pixel is one canvas unit.
constexpr float kUiPixelsPerUnit = 100;

// 160 px square, 64 px borders: a light panel with a soft rim, for popups.
std::shared_ptr<engine::Sprite> PaintRoundedPanel();
// The keyboard focus ring: a gold outline with a soft glow, 9-sliced to fit any button.
std::shared_ptr<engine::Sprite> PaintFocusRing();
// The same ring round, for a round button (drawn whole, scaled to the button): its circle's
// radius in the sprite's 256 pixels.
constexpr float kRoundFocusRingRadius = 84;
std::shared_ptr<engine::Sprite> PaintRoundFocusRing();
// 96 x 48 px capsules, 24 px side borders: the dark groove and its golden fill.
std::shared_ptr<engine::Sprite> PaintProgressTrack();
std::shared_ptr<engine::Sprite> PaintProgressFill();
// World sprites at 128 px per unit: a round pause button (0.9 units) and a crown (0.8 units).
std::shared_ptr<engine::Sprite> PaintPauseButton();
std::shared_ptr<engine::Sprite> PaintCalendarButton();  // a calendar page on the pause button's disc
std::shared_ptr<engine::Sprite> PaintCrown();
// The translucent band behind the header's numbers, 10.4 x 1.7 units (world, 64 px per unit).
std::shared_ptr<engine::Sprite> PaintHeaderBand();
// A "New Best!" ribbon, world sprite at 128 px per unit.
std::shared_ptr<engine::Sprite> PaintNewBestBadge();
// 128 x 64 px capsule, 32 px side borders, tinted by the toggle; and a 56 px white knob.
std::shared_ptr<engine::Sprite> PaintToggleTrack();
std::shared_ptr<engine::Sprite> PaintToggleKnob();
// One word of the game's name in banner lettering (UI sprite).
std::shared_ptr<engine::Sprite> PaintTitleWord(const char* word, engine::Color top, engine::Color bottom);

}  // namespace Quarn::UiPainter
