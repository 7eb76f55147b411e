/*
 * Paints the whole page in one constructor: the single sprites in the initialiser list, then in
 * the body a button icon and a flying icon per booster type, which the lookups fetch by index.
 */
#include "game/art/BoosterArt.h"

#include "game/art/ArtPalette.h"
#include "game/art/EndScreenPainter.h"

namespace Quarn {

using namespace BoosterPainter;

namespace {
const LetteringPainter::LetterStyle kOfferTitleStyle{ArtPalette::kLemon, ArtPalette::kAmber,
                                                     ArtPalette::kWine};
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
      offerTitle(EndScreenPainter::PaintBannerWord("Free Bonus", 150, kOfferTitleStyle)) {
    // This order must match Index: rotate 0, switch 1, bomb 2. Swapping two entries would still
    // compile, but ButtonIcon(BOMB) reads slot 2 and would hand out whatever was painted there.
    const BoosterType kinds[] = {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB};
    for (size_t i = 0; i < 3; ++i) {
        icons_[i] = PaintButtonIcon(kinds[i]);
        flyingIcons_[i] = PaintFlyingIcon(kinds[i]);
    }
}

}  // namespace Quarn
