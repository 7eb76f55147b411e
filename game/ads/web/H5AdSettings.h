// H5AdSettings are the web page's ad script settings from the settings file's "ads.h5"
// section: the publisher's client id ("ca-pub-" and digits; empty: no ad script, the demo
// network serves), the script's address, and the test flag that asks the script for test ads.
// A bad value is logged and left empty (off), so a page with a broken section plays ad-free
// of the real network rather than loading a script with a wrong id.
#pragma once

#include <string>

namespace Vantor::Ads {

struct H5AdSettings {
    static constexpr size_t kMaxClientIdLength = 40;
    static constexpr size_t kMaxScriptUrlLength = 200;
    std::string clientId;
    std::string scriptUrl;
    bool testMode = false;

    // Whether the page is to load the ad script.
    bool UsesAdScript() const { return !clientId.empty() && !scriptUrl.empty(); }

    // From the settings' "ads" object (compact JSON); a missing section means no ad script.
    static H5AdSettings FromAdsJson(const std::string& adsJson);
};

}  // namespace Vantor::Ads
