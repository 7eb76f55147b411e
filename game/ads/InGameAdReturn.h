// An ad drawn inside the game (the demo network's overlay, a browser page's ad break) ends with
// no app switch, so no focus change tells the game it is back the way a phone's return does.
// ReturnFromInGameAd is that return: the screen type's "showing" and "clicked" ads holds end,
// whoever took them, and with them the music's hold. The services that draw such ads call it when one ends.
#pragma once

namespace Vantor::Ads {

void ReturnFromInGameAd();

// Whether the game is still in its start-up (where the app-open ad is shown, if at all).
bool GameStartingUp();

}  // namespace Vantor::Ads
