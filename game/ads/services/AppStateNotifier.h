// AppStateNotifier is the app-state notification (Background / Foreground) of an ad network that
// runs inside the game, so cannot watch the system itself: the local demo network and the
// browser's ad service. The ad manager hands it the app's focus and pause changes as the engine
// reports them, and it tells its listeners when the app as a whole goes to the background (focus
// lost or paused) and when it is back (focus regained and not paused), once each way.
//
// Owned by its network; listeners are told on the main thread, and may remove themselves.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "game/ads/services/MobileAdsService.h"

namespace Vantor::Ads {

class AppStateNotifier {
public:
    int Add(std::function<void(AppState)> listener);
    void Remove(int token);
    void Clear() { listeners_.clear(); }

    void OnFocus(bool hasFocus);
    void OnPause(bool paused);
    AppState state() const { return state_; }

private:
    void Refresh();

    std::vector<std::pair<int, std::function<void(AppState)>>> listeners_;
    int lastToken_ = 0;
    bool focused_ = true;
    bool paused_ = false;
    AppState state_ = AppState::Foreground;
};

}  // namespace Vantor::Ads
