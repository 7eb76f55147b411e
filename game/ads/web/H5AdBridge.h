// IH5AdBridge is the page's Ad Placement API (adConfig, adBreak) as the H5 ads service calls
// it: the service says what to ask, the bridge turns it into the script's calls, and every
// callback the script makes comes back to the service's OnEvent with the break it belongs to.
// The browser's bridge is the app's (apps/quarn-web); tests give one of their own.
//
// Owned by the app beside the service, outliving it.
#pragma once

#include <string>

namespace Vantor::Ads {

// The script's callbacks: onReady of adConfig (break 0), and those of one adBreak.
enum class H5AdEvent { Ready, BeforeAd, AfterAd, BeforeReward, AdDismissed, AdViewed, AdBreakDone };

class IH5AdBridge {
public:
    virtual ~IH5AdBridge() = default;
    // adConfig: ad breaks preloaded, the game's sound said on or off; onReady comes back as Ready.
    virtual void AdConfig(bool gameSoundOn) = 0;
    // adBreak of `type` ("preroll", "next", "reward") named `name`; its callbacks come back
    // with `breakId` (AdBreakDone with placementInfo.breakStatus).
    virtual void AdBreak(int breakId, const std::string& type, const std::string& name) = 0;
    // Calls the showAdFn that beforeReward offered for `breakId`.
    virtual void ShowReward(int breakId) = 0;
    // Turns the game's own sound off while an ad plays, and on again after.
    virtual void SetGameSound(bool on) = 0;
};

}  // namespace Vantor::Ads
