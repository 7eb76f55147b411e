/*
 * Folds the focus and pause flags into one app state and tells the registered listeners when that
 * state changes.
 */
#include "game/ads/services/AppStateNotifier.h"

#include <algorithm>

namespace Vantor::Ads {

int AppStateNotifier::Add(std::function<void(AppState)> listener) {
    listeners_.emplace_back(++lastToken_, std::move(listener));
    return lastToken_;
}

void AppStateNotifier::Remove(int token) {
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void AppStateNotifier::OnFocus(bool hasFocus) {
    focused_ = hasFocus;
    Refresh();
}

void AppStateNotifier::OnPause(bool paused) {
    paused_ = paused;
    Refresh();
}

void AppStateNotifier::Refresh() {
    const AppState now = focused_ && !paused_ ? AppState::Foreground : AppState::Background;
    // Losing focus and then pausing tells the listeners once: the second call works out Background
    // again and stops here.
    if (now == state_) return;
    state_ = now;
    const auto listeners = listeners_;  // a listener may remove itself while told
    for (const auto& [token, listener] : listeners) {
        // The loop runs over a copy, so a listener removed by an earlier one in this round must be
        // looked up again to be skipped.
        const bool still =
            std::any_of(listeners_.begin(), listeners_.end(), [t = token](const auto& e) { return e.first == t; });
        if (still && listener) listener(now);
    }
}

}  // namespace Vantor::Ads
