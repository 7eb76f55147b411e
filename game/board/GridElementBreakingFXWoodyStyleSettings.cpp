/*
 * Picks a splinter sprite by clear size and breaking order from a table built once.
 */
#include "game/board/GridElementBreakingFXWoodyStyleSettings.h"

#include <algorithm>

namespace Quarn {

const GridElementBreakingFXWoodyStyleSettings& GridElementBreakingFXWoodyStyleSettings::Default() {
    static const GridElementBreakingFXWoodyStyleSettings settings{
        ArtBook::Shared().WoodyFrames(1), ArtBook::Shared().WoodyFrames(2), ArtBook::Shared().WoodyFrames(3)};
    return settings;
}

SpritePtr GridElementBreakingFXWoodyStyleSettings::GetSprite(int index, int brokenLines) const {
    const std::vector<SpritePtr>& table = brokenLines < 2 ? oneLineFXs : threeLinesFXs;
    if (table.empty()) return nullptr;
    // With six sprites, index 9 gives the last and -1 the first. The empty check has to come
    // before this, since clamp needs an upper bound of at least 0.
    return table[size_t(std::clamp(index, 0, int(table.size()) - 1))];
}

}  // namespace Quarn
