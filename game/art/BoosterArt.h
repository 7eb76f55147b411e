// BoosterArt is the boosters' page of the art book: every sprite of the booster buttons, the
// star bar, the chest and its bubble, the flying icons and the bomb's frame and blast, painted
// together the first time the page is opened (ArtBook::Boosters) and kept read-only after.
#pragma once

#include <array>
#include <vector>

#include "game/art/BoosterPainter.h"

namespace Quarn {

class BoosterArt {
public:
    using SpritePtr = BoosterPainter::SpritePtr;

    BoosterArt();
    // The page from a kept copy: Sprites() of a painted page, in that order.
    explicit BoosterArt(const std::vector<SpritePtr>& sprites);

    // Every sprite of the page in a fixed order, to keep a copy.
    static constexpr size_t kSpriteCount = 26;
    std::vector<SpritePtr> Sprites() const;

    SpritePtr ButtonIcon(BoosterType type) const { return icons_[Index(type)]; }
    SpritePtr FlyingIcon(BoosterType type) const { return flyingIcons_[Index(type)]; }

    SpritePtr buttonDisc, countBadge, plusMark, cancelMark, buttonHighlight, buttonDisabled, receivedGlow;
    SpritePtr starBarTrack, starBarFill, starBarTick, star, starGlow;
    SpritePtr chestClosed, chestOpen, chestBubble;
    SpritePtr flyingTrail;
    SpritePtr targetCorner, blastFlash, blastRing;
    SpritePtr offerTitle;  // the rewarded-video offer's banner

private:
    // Rotate for anything but switch and bomb, as the chest's reward falls back.
    static size_t Index(BoosterType type) {
        return type == BoosterType::SWITCH ? 1 : type == BoosterType::BOMB ? 2 : 0;
    }
    std::array<SpritePtr, 3> icons_, flyingIcons_;

    template <class Self>
    static std::array<SpritePtr*, kSpriteCount> Members(Self& page);
};

}  // namespace Quarn
