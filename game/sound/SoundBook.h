// SoundBook is the game's clip library: every sound effect, the star chimes and the background
// loop, synthesised in code and kept, read-only, for the rest of the process (the way a shipped
// sound bank would be). The effects are made together the first time the book is asked for; the
// music loop, the one long clip, only when it is first asked for, so a start-up with music off
// never pays for it. The SoundManager fills the clips its scene did not wire from here. Fields
// are named after the manager's clip fields.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace Quarn {

struct SoundBook {
    // The process-wide book, built on first use.
    static const SoundBook& Shared();

    // A soft looping arpeggio, seamless end to start; made on first call.
    const engine::ClipPtr& Background() const;

    engine::ClipPtr click;
    engine::ClipPtr placedBlock;
    engine::ClipPtr placedFailed;
    engine::ClipPtr breakBlockStyle1;  // woody crack
    engine::ClipPtr breakBlockStyle2;  // glassy burst
    engine::ClipPtr highscore;
    engine::ClipPtr lose;
    engine::ClipPtr brokenBlockCollision;
    engine::ClipPtr spin;
    engine::ClipPtr firework;
    engine::ClipPtr tickTimer;             // one tick per second; played looped
    std::vector<engine::ClipPtr> addStar;  // rising in pitch with the number of stars
    engine::ClipPtr gotSpin;
    engine::ClipPtr bomb;
    engine::ClipPtr boxOpening;
    engine::ClipPtr boosterIconFlying;
    engine::ClipPtr startGame;
    engine::ClipPtr good;  // praise chimes, brighter and longer with the level
    engine::ClipPtr great;
    engine::ClipPtr perfect;

    // Every clip of the book, for checks over all of them.
    std::vector<engine::ClipPtr> All() const;

private:
    SoundBook();
};

}  // namespace Quarn
