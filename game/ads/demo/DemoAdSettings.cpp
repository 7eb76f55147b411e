/*
 * Turns the "demo" section of the ads JSON into one settings record per ad format. FromAdsJson
 * finds the section and runs ReadFormat for each format, which passes its numbers through
 * ReadNumber. Each step starts from the defaults and replaces what it can read, so a bad value
 * costs that value alone and never stops the load.
 */
#include "game/ads/demo/DemoAdSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/foundation/Logger.h"

namespace Vantor::Ads {

using Quarn::Logger;
using json = nlohmann::json;

namespace {

// A number of the section within [lo, hi], else `fallback` with an error logged.
double ReadNumber(const json& section, const char* format, const char* key, double lo, double hi, double fallback) {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    // The type test must stay first: get<double>() throws on a string or an object. Both bounds
    // are allowed, so a fill_rate of 1 passes and 1.01 does not.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
        Logger::e(std::string("[DemoAds] ads.demo.") + format + "." + key + " must be a number from " +
                  std::to_string(lo) + " to " + std::to_string(hi) + "; the default is used");
        return fallback;
    }
    return it->get<double>();
}

DemoFormatSettings ReadFormat(const json& demo, DemoFormat format) {
    DemoFormatSettings out;
    const char* name = DemoFormatName(format);
    auto it = demo.find(name);
    if (it == demo.end()) return out;
    if (!it->is_object()) {
        Logger::e(std::string("[DemoAds] ads.demo.") + name + " is not an object; the defaults are used");
        return out;
    }
    out.fillRate = ReadNumber(*it, name, "fill_rate", 0, 1, out.fillRate);
    out.loadSeconds = ReadNumber(*it, name, "load_seconds", 0, DemoFormatSettings::kMaxLoadSeconds, out.loadSeconds);
    const double failFirst = ReadNumber(*it, name, "fail_first", 0, DemoFormatSettings::kMaxFailFirst, out.failFirst);
    // ReadNumber lets fractions through: 2.5 is in range but is refused here, which leaves
    // failFirst at 0, while 3.0 becomes 3.
    if (failFirst != std::floor(failFirst)) {
        Logger::e(std::string("[DemoAds] ads.demo.") + name + ".fail_first must be a whole number; 0 is used");
    } else {
        out.failFirst = int(failFirst);  // in range, checked above
    }
    return out;
}

}  // namespace

const char* DemoFormatName(DemoFormat format) {
    switch (format) {
        case DemoFormat::Banner:
            return "banner";
        case DemoFormat::Interstitial:
            return "interstitial";
        case DemoFormat::Rewarded:
            return "rewarded";
        case DemoFormat::AppOpen:
            return "app_open";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "banner";
}

DemoAdSettings DemoAdSettings::FromAdsJson(const std::string& adsJson) {
    DemoAdSettings settings;
    // The settings file was bounded in size and depth when it was read.
    const json ads = json::parse(adsJson, nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which is no object, so it
    // gives the defaults without a log.
    if (!ads.is_object()) return settings;
    auto demo = ads.find("demo");
    if (demo == ads.end()) return settings;
    if (!demo->is_object()) {
        Logger::e("[DemoAds] ads.demo is not an object; the defaults are used");
        return settings;
    }
    // The enum values double as array indexes, so they must run from 0 to kDemoFormatCount - 1
    // without gaps.
    for (int i = 0; i < kDemoFormatCount; ++i) settings.formats[size_t(i)] = ReadFormat(*demo, DemoFormat(i));
    return settings;
}

}  // namespace Vantor::Ads
