/*
 * Reads the "h5" section of the ads JSON into the client id, script address and test flag.
 * FromAdsJson passes both texts through ReadText, which returns a text that its validator accepts
 * and an empty one otherwise. One empty text is enough to make UsesAdScript false.
 */
#include "game/ads/web/H5AdSettings.h"

#include <nlohmann/json.hpp>

#include "game/foundation/Logger.h"

namespace Vantor::Ads {

using Quarn::Logger;

namespace {

using json = nlohmann::json;

bool IsClientId(const std::string& text) {
    static constexpr std::string_view kPrefix = "ca-pub-";
    // The prefix alone is refused, so at least one digit must follow. The limit counts the prefix
    // too: of 40 characters, 7 are "ca-pub-" and at most 33 are digits.
    if (text.size() <= kPrefix.size() || text.size() > H5AdSettings::kMaxClientIdLength) return false;
    if (text.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    for (size_t i = kPrefix.size(); i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Only a plain https address: it becomes a script element's source.
bool IsScriptUrl(const std::string& text) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (text.size() > H5AdSettings::kMaxScriptUrlLength || text.rfind("https://", 0) != 0) return false;
    for (char c : text)
        if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c > '~') return false;
    return true;
}

std::string ReadText(const json& h5, const char* key, bool (*valid)(const std::string&)) {
    auto it = h5.find(key);
    // A missing key and an empty string both mean "off" and are not logged; a value of another
    // type or one that `valid` refuses is.
    if (it == h5.end() || (it->is_string() && it->get_ref<const std::string&>().empty())) return "";
    if (it->is_string() && valid(it->get_ref<const std::string&>())) return it->get<std::string>();
    Logger::e(std::string("[H5Ads] ads.h5.") + key + " is not valid; the page loads no ad script");
    return "";
}

}  // namespace

H5AdSettings H5AdSettings::FromAdsJson(const std::string& adsJson) {
    H5AdSettings settings;
    // The settings file was bounded in size and depth when it was read.
    const json ads = json::parse(adsJson, nullptr, false);
    // Text that does not parse gives a discarded value instead of an exception, and ends here with
    // the script off.
    if (!ads.is_object()) return settings;
    auto h5 = ads.find("h5");
    if (h5 == ads.end()) return settings;
    if (!h5->is_object()) {
        Logger::e("[H5Ads] ads.h5 is not an object; the page loads no ad script");
        return settings;
    }
    settings.clientId = ReadText(*h5, "client_id", IsClientId);
    settings.scriptUrl = ReadText(*h5, "script_url", IsScriptUrl);
    auto test = h5->find("test_mode");
    if (test != h5->end()) {
        if (test->is_boolean())
            settings.testMode = test->get<bool>();
        else
            Logger::e("[H5Ads] ads.h5.test_mode is not true or false; test ads are off");
    }
    return settings;
}

}  // namespace Vantor::Ads
