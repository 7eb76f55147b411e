/*
 * Fills a page of sprites in one of two ways: by painting them, or by taking them from a list
 * saved earlier. Members() ties the two together with one fixed order of pointers, which Sprites()
 * reads through and the list constructor writes through, so each sprite returns to the member it
 * came from.
 */
#include "game/art/BoosterArt.h"

#include "game/art/ArtPalette.h"
#include "game/art/EndScreenPainter.h"
#include "game/foundation/Translate.h"

namespace Quarn {

using namespace BoosterPainter;

namespace {
const LetteringPainter::LetterStyle kOfferTitleStyle{ArtPalette::kLemon, ArtPalette::kAmber, ArtPalette::kWine};
}

BoosterArt::BoosterArt()
    : buttonDisc(PaintButtonDisc()),
      countBadge(PaintCountBadge()),
      plusMark(PaintPlusMark()),
      cancelMark(PaintCancelMark()),
      buttonHighlight(PaintButtonHighlight()),
      buttonDisabled(PaintButtonDisabled()),
      receivedGlow(PaintReceivedGlow()),
      starBarTrack(PaintStarBarTrack()),
      starBarFill(PaintStarBarFill()),
      starBarTick(PaintStarBarTick()),
      star(PaintStar()),
      starGlow(PaintStarGlow()),
      chestClosed(PaintChest(false)),
      chestOpen(PaintChest(true)),
      chestBubble(PaintChestBubble()),
      flyingTrail(PaintFlyingTrail()),
      targetCorner(PaintTargetCorner()),
      blastFlash(PaintBlastFlash()),
      blastRing(PaintBlastRing()),
      offerTitle(EndScreenPainter::PaintBannerWord(TrNoop("Free Bonus"), 150, kOfferTitleStyle)) {
    // This order must match Index() in the header (0 rotate, 1 switch, 2 bomb), or ButtonIcon()
    // and FlyingIcon() would return another booster's picture.
    const BoosterType kinds[] = {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB};
    for (size_t i = 0; i < 3; ++i) {
        icons_[i] = PaintButtonIcon(kinds[i]);
        flyingIcons_[i] = PaintFlyingIcon(kinds[i]);
    }
}

// The list needs exactly kSpriteCount entries: fewer would leave null pointers at its end, which
// both callers dereference. Changing the order would send an earlier saved list into the wrong
// members.
template <class Self>
std::array<BoosterArt::SpritePtr*, BoosterArt::kSpriteCount> BoosterArt::Members(Self& page) {
    // Sprites() passes a const page, so it may only read through these pointers.
    auto& p = const_cast<BoosterArt&>(page);
    return {&p.buttonDisc,     &p.countBadge,   &p.plusMark,     &p.cancelMark,      &p.buttonHighlight,
            &p.buttonDisabled, &p.receivedGlow, &p.starBarTrack, &p.starBarFill,     &p.starBarTick,
            &p.star,           &p.starGlow,     &p.chestClosed,  &p.chestOpen,       &p.chestBubble,
            &p.flyingTrail,    &p.targetCorner, &p.blastFlash,   &p.blastRing,       &p.offerTitle,
            &p.icons_[0],      &p.icons_[1],    &p.icons_[2],    &p.flyingIcons_[0], &p.flyingIcons_[1],
            &p.flyingIcons_[2]};
}

BoosterArt::BoosterArt(const std::vector<SpritePtr>& sprites) {
    auto members = Members(*this);
    // Stops at the shorter side: a list of 20 fills up to offerTitle and leaves the six icons
    // null, while surplus entries are ignored.
    for (size_t i = 0; i < members.size() && i < sprites.size(); ++i) *members[i] = sprites[i];
}

std::vector<BoosterArt::SpritePtr> BoosterArt::Sprites() const {
    std::vector<SpritePtr> out;
    for (SpritePtr* member : Members(*this)) out.push_back(*member);
    return out;
}

}  // namespace Quarn
