// PopupPainter draws the sprites of the pause, rating and quit popups: the white icons of their
// buttons (resume, sound and music on and off, privacy, exit) and the rating star, lit and unlit. The
// buttons themselves and the banner words come from EndScreenPainter, so every screen shares
// one look. Every sprite is a UI sprite (100 px per unit). Stateless; ArtBook calls each once.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace Quarn::PopupPainter {

// White 128 px icons with a soft shadow, to sit on the buttons.
std::shared_ptr<engine::Sprite> PaintResumeIcon();    // a play triangle
std::shared_ptr<engine::Sprite> PaintSoundOnIcon();   // a speaker with two sound waves
std::shared_ptr<engine::Sprite> PaintSoundOffIcon();  // the speaker crossed out
std::shared_ptr<engine::Sprite> PaintMusicOnIcon();   // two beamed notes
std::shared_ptr<engine::Sprite> PaintMusicOffIcon();  // the notes struck through
std::shared_ptr<engine::Sprite> PaintPrivacyIcon();   // a shield with a tick
std::shared_ptr<engine::Sprite> PaintExitIcon();      // an open door with an arrow leaving
std::shared_ptr<engine::Sprite> PaintSettingsIcon();  // a gear

// A 160 px rating star: golden and glossy when lit, a dark hollow in the panel when not.
std::shared_ptr<engine::Sprite> PaintRatingStar(bool lit);

}  // namespace Quarn::PopupPainter
