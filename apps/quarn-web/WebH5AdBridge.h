// WebH5AdBridge is the page's H5 Games Ads script (window.adConfig, window.adBreak) for the H5
// ads service: its calls go to the page's side (web/pre.js, Module['quarnH5']), which hands
// each of the script's callbacks back through quarn_h5_ad_event to the installed service.
//
// The web app owns it beside the service, for the page's life.
#pragma once

#include "game/ads/web/H5AdBridge.h"
#include "game/ads/web/H5AdSettings.h"

namespace Quarn {

class WebH5AdBridge final : public Vantor::Ads::IH5AdBridge {
public:
    // Loads the ad script when the settings give a publisher id (and the browser is online);
    // true when the page then has adConfig and adBreak, its own or a stand-in it was given.
    static bool PageHasAdScript(const Vantor::Ads::H5AdSettings& settings);
    // True once after the page's ad script failed to load (its error event).
    static bool TakeScriptFailed();

    void AdConfig(bool gameSoundOn) override;
    void AdBreak(int breakId, const std::string& type, const std::string& name) override;
    void ShowReward(int breakId) override;
    void SetGameSound(bool on) override;
};

}  // namespace Quarn
