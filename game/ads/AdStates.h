// The show states the ad manager keeps for each full-screen format, and the consent answer it
// set up with; named for logs and the state document.
#pragma once

namespace Vantor::Ads {

enum class ShowInterstitialStates {
    None = 0,
    CallShowing = 1,
    ShowSuccess = 2,
    ShowFailed = 3,
    Clicked = 4,
    Closed = 5
};
enum class ShowAOAStates { None = 0, CallShowing = 1, ShowSuccess = 2, Closed = 3 };
enum class WatchRewardedVideoState { NONE = 0, SKIP = 1, SUCCEED = 2 };

// What the consent flow ended with: not run (no consent service), ads allowed, refused, or a
// consent error (the Google-style network is then used as if allowed).
enum class ConsentAnswer { NotAsked, Allowed, Refused, Failed };

inline const char* StateName(ShowInterstitialStates s) {
    switch (s) {
        case ShowInterstitialStates::None:
            return "None";
        case ShowInterstitialStates::CallShowing:
            return "CallShowing";
        case ShowInterstitialStates::ShowSuccess:
            return "ShowSuccess";
        case ShowInterstitialStates::ShowFailed:
            return "ShowFailed";
        case ShowInterstitialStates::Clicked:
            return "Clicked";
        case ShowInterstitialStates::Closed:
            return "Closed";
    }
    return "None";
}
inline const char* StateName(ShowAOAStates s) {
    switch (s) {
        case ShowAOAStates::None:
            return "None";
        case ShowAOAStates::CallShowing:
            return "CallShowing";
        case ShowAOAStates::ShowSuccess:
            return "ShowSuccess";
        case ShowAOAStates::Closed:
            return "Closed";
    }
    return "None";
}
inline const char* StateName(WatchRewardedVideoState s) {
    switch (s) {
        case WatchRewardedVideoState::NONE:
            return "NONE";
        case WatchRewardedVideoState::SKIP:
            return "SKIP";
        case WatchRewardedVideoState::SUCCEED:
            return "SUCCEED";
    }
    return "NONE";
}
inline const char* StateName(ConsentAnswer a) {
    switch (a) {
        case ConsentAnswer::NotAsked:
            return "not_asked";
        case ConsentAnswer::Allowed:
            return "allowed";
        case ConsentAnswer::Refused:
            return "refused";
        case ConsentAnswer::Failed:
            return "failed";
    }
    return "not_asked";
}

}  // namespace Vantor::Ads
