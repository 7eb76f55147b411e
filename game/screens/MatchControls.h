// What the match's screens ask of the match: the header's pause, the pause popup's and the
// game-over screen's replays, the leaderboard and the rating popup, and whether a match is in
// play (the quit panel's hint). The game manager implements it (GameManagerScreenHost.cpp) and
// the scene builder hands it to each screen; a screen with none does nothing on these buttons.
#pragma once

#include "game/board/PreloadGameType.h"
#include "game/ui/ScreenHost.h"

namespace Quarn {

class MatchControls : public ScreenHost {
public:
    // A match is being played (not starting up, not lost).
    virtual bool MatchInPlay() const = 0;
    virtual void MatchShowPausePopup() = 0;
    // A new match from the pause popup (a preset board for the video kinds).
    virtual void MatchReplay(PreloadGameType preloadGameType) = 0;
    // A new match from the game-over screen.
    virtual void MatchReplayAfterGameOver() = 0;
    virtual void MatchShowLeaderboard() = 0;
    // The rating popup, opened from `type` (GUIRating::Type).
    virtual void MatchShowRating(int type) = 0;

protected:
    ~MatchControls() = default;
};

}  // namespace Quarn
