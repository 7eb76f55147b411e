// GridElementBreakingFXWoodyStyleSettings is the sprite table of the woody break flash: one
// sprite per breaking order, for a one-line clear and for bigger ones. It is authored data:
// the shipped table (Default) comes from the ArtBook's woody frames and is shared read-only.
// twoLineFXs is kept with the table though no lookup reads it.
#pragma once

#include <vector>

#include "game/art/ArtBook.h"

namespace Quarn {

struct GridElementBreakingFXWoodyStyleSettings {
    std::vector<SpritePtr> oneLineFXs;
    std::vector<SpritePtr> twoLineFXs;
    std::vector<SpritePtr> threeLinesFXs;

    // The shipped table, built from ArtBook::WoodyFrames on first use.
    static const GridElementBreakingFXWoodyStyleSettings& Default();

    // oneLineFXs below 2 broken lines, else threeLinesFXs; index clamped to the table.
    // Null when that table is empty.
    SpritePtr GetSprite(int index, int brokenLines) const;
};

}  // namespace Quarn
