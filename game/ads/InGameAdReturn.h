// An ad drawn inside the game (the demo network's overlay, a browser page's ad break) ends with
// no app switch, so no focus change tells the game it is back the way a phone's return does.
// ReturnFromInGameAd is that return: a screen type left at "showing" or "clicked" ads goes back
// to normal, and with it the music. The services that draw such ads call it when one ends.
#pragma once

namespace Vantor::Ads {

void ReturnFromInGameAd();

// Whether the game is still in its start-up (where the app-open ad is shown, if at all).
bool GameStartingUp();

}  // namespace Vantor::Ads
