#include "apps/quarn-web/WebH5AdBridge.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "game/ads/web/H5AdsService.h"

namespace Quarn {

namespace {

bool g_scriptFailed = false;

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, SetUpAdScript, (const char* clientId, const char* scriptUrl, int testMode), {
    return Module['quarnH5'].setUp(UTF8ToString(clientId), UTF8ToString(scriptUrl), testMode !== 0) ? 1 : 0;
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, CallAdConfig, (int soundOn), { Module['quarnH5'].adConfig(soundOn !== 0); });
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, CallAdBreak, (int breakId, const char* type, const char* name), {
    Module['quarnH5'].adBreak(breakId, UTF8ToString(type), UTF8ToString(name));
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, CallShowAdFn, (int breakId), { Module['quarnH5'].showReward(breakId); });
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, SetPageGameSound, (int on), { Module['quarnH5'].setGameSound(on !== 0); });
// clang-format on

}  // namespace

bool WebH5AdBridge::PageHasAdScript(const Vantor::Ads::H5AdSettings& settings) {
    // When the settings rule the script out, the id and URL are withheld but the page is still
    // asked, so its own answer decides the result.
    const bool load = settings.UsesAdScript();
    return SetUpAdScript(load ? settings.clientId.c_str() : "", load ? settings.scriptUrl.c_str() : "",
                         settings.testMode) != 0;
}

bool WebH5AdBridge::TakeScriptFailed() { return std::exchange(g_scriptFailed, false); }

void WebH5AdBridge::AdConfig(bool gameSoundOn) { CallAdConfig(gameSoundOn); }

void WebH5AdBridge::AdBreak(int breakId, const std::string& type, const std::string& name) {
    CallAdBreak(breakId, type.c_str(), name.c_str());
}

void WebH5AdBridge::ShowReward(int breakId) { CallShowAdFn(breakId); }

void WebH5AdBridge::SetGameSound(bool on) { SetPageGameSound(on); }

}  // namespace Quarn

extern "C" {

// The page's ad script failed to load (blocked, unreachable): the app stops waiting for it.
EMSCRIPTEN_KEEPALIVE void quarn_h5_script_failed() { Quarn::g_scriptFailed = true; }

// One of the script's callbacks (the page numbers them in H5AdEvent's order); a number out of
// range is dropped. `breakStatus` is adBreakDone's placementInfo.breakStatus, else empty.
EMSCRIPTEN_KEEPALIVE void quarn_h5_ad_event(int breakId, int event, const char* breakStatus) {
    using Vantor::Ads::H5AdEvent;
    Vantor::Ads::H5AdsService* service = Vantor::Ads::H5AdsService::Installed();
    if (!service || event < int(H5AdEvent::Ready) || event > int(H5AdEvent::AdBreakDone) || breakId < 0) return;
    service->OnEvent(breakId, H5AdEvent(event), breakStatus ? std::string(breakStatus).substr(0, 40) : "");
}
}
