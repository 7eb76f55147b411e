/*
 * Turns the text of the ad settings into an AdSettings, or into an error message if a value breaks
 * a rule. ReadAdSettings parses the text within size and depth limits, then has a Reader check
 * each value before it is stored in a local AdSettings. The two share one error string: while it
 * is empty the reading goes on, and the first failure fills it and turns the later value reads
 * into no-ops. The caller receives the settings only if the string is still empty at the end.
 * Absent keys are no error and leave the defaults.
 */
#include "game/ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "game/foundation/JsonDocument.h"

namespace Vantor::Ads {

namespace {

using nlohmann::json;

constexpr size_t kMaxBytes = 16 * 1024;
constexpr int kMaxDepth = 5;
constexpr size_t kMaxId = 128;
constexpr size_t kMaxPriority = 8;
constexpr int kMaxVideosPerDay = 1000;

// Unit ids and keys: letters, digits and the marks the networks' ids use.
bool IsIdText(const std::string& text) {
    if (text.size() > kMaxId) return false;
    // The unsigned type matters: std::isalnum is undefined for the negative values a plain char
    // can give. An empty text passes, so an id may be left blank.
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~' && c != '/') return false;
    return true;
}

// The header-bidding account's values are UUID texts: 8-4-4-4-12 hexadecimal digits.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Keeps a reference to the caller's error string, which must outlive it.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    const json* Object(const json& parent, const char* key, const std::string& path) {
        auto it = parent.find(key);
        if (it == parent.end()) return nullptr;
        // The comma records the failure and still returns null, so the caller skips a section of
        // the wrong type like an absent one, but the error stays set.
        if (!it->is_object()) return Fail(path + key, "must be an object"), nullptr;
        return &*it;
    }

    void Id(const json& parent, const char* key, const std::string& path, std::string& out, bool uuid = false) {
        auto it = parent.find(key);
        if (it == parent.end() || !ok()) return;
        if (!it->is_string()) return Fail(path + key, "must be a text");
        const std::string& text = it->get_ref<const std::string&>();
        // Blank is accepted even where a UUID is asked for; the length rule applies only to a text
        // that holds something.
        if (uuid && !text.empty() && !IsUuid(text)) return Fail(path + key, "must be a 36-character UUID text");
        if (!IsIdText(text)) return Fail(path + key, "is too long or holds characters an identifier may not");
        out = text;
    }

    void Priority(const json& parent, const char* key, const std::string& path, std::vector<AdProvider>& out) {
        auto it = parent.find(key);
        if (it == parent.end() || !ok()) return;
        if (!it->is_array() || it->size() > kMaxPriority)
            return Fail(path + key, "must be a list of at most " + std::to_string(kMaxPriority) + " network names");
        // Built aside and moved over at the end, so a bad name halfway leaves out untouched. The
        // order is kept, duplicates stay, and an empty list replaces the default.
        std::vector<AdProvider> list;
        for (const json& item : *it) {
            AdProvider provider;
            if (!item.is_string() || !ProviderFromName(item.get_ref<const std::string&>(), provider))
                return Fail(path + key, "names a network that does not exist");
            list.push_back(provider);
        }
        out = std::move(list);
    }

    void Count(const json& parent, const char* key, int& out) {
        auto it = parent.find(key);
        if (it == parent.end() || !ok()) return;
        // The JSON library does not count 5.0 as an integer, so it is refused just like the text
        // "5".
        std::optional<int32_t> value = it->is_number_integer() ? Quarn::JsonDocument::ToInt32(*it) : std::nullopt;
        if (!value || *value < 0 || *value > kMaxVideosPerDay)
            return Fail(key, "must be a whole number from 0 to " + std::to_string(kMaxVideosPerDay));
        out = *value;
    }

    bool ok() const { return error_.empty(); }
    void Fail(const std::string& key, const std::string& what) {
        // Keeps the first failure only. A number as Admob's banner id gives "ads.admob.banner must
        // be a text".
        if (ok()) error_ = "ads." + key + " " + what;
    }

private:
    std::string& error_;
};

// An absent section still yields an entry with Provider set and the ids at their defaults. The
// networks' differently named keys, app_id and app_key, both end up in GameId.
BaseAdUnitSetting ReadNetwork(Reader& r, const json& ads, AdProvider provider, const char* key,
                              const char* appKeyName) {
    BaseAdUnitSetting unit;
    unit.Provider = provider;
    const std::string path = std::string(key) + ".";
    if (const json* section = r.Object(ads, key, "")) {
        r.Id(*section, appKeyName, path, unit.GameId);
        r.Id(*section, "banner", path, unit.BannerId);
        r.Id(*section, "interstitial", path, unit.InterstitialId);
        r.Id(*section, "rewarded", path, unit.RewardedVideoId);
        r.Id(*section, "app_open", path, unit.AppOpenAdId);
    }
    return unit;
}

}  // namespace

bool ProviderFromName(std::string_view name, AdProvider& out) {
    for (AdProvider p : kAllProviders) {
        // Compares with ProviderName, exactly and with case: FacebookAudienceNetwork matches,
        // while ProviderToString's Fan does not.
        if (name == ProviderName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

AdSettingsResult ReadAdSettings(std::string_view adsJson) {
    AdSettingsResult result;
    std::string error;
    const json ads = Quarn::JsonDocument::Parse(adsJson, &error, kMaxBytes, kMaxDepth);
    // Text can be valid JSON and still be a list or a number, hence the second test.
    if (ads.is_discarded() || !ads.is_object()) {
        result.error = "ads: not a settings object" + (error.empty() ? std::string() : ": " + error);
        return result;
    }
    // The parser wrote to this same string, and ok() takes any text in it as a failure, so it has
    // to be empty at this point.
    Reader r(error);
    AdSettings read;
    read.adUnitSettings.push_back(ReadNetwork(r, ads, AdProvider::Admob, "admob", "app_id"));
    read.adUnitSettings.push_back(ReadNetwork(r, ads, AdProvider::IronSource, "ironsource", "app_key"));
    if (const json* amazon = r.Object(ads, "amazon", "")) {
        r.Id(*amazon, "app_id", "amazon.", read.headerBidding.AppKey, true);
        r.Id(*amazon, "banner", "amazon.", read.headerBidding.APSBannerId, true);
        r.Id(*amazon, "interstitial", "amazon.", read.headerBidding.APSInterstitialId, true);
        r.Id(*amazon, "rewarded", "amazon.", read.headerBidding.APSRewardedVideoId, true);
    }
    if (const json* priority = r.Object(ads, "priority", "")) {
        r.Priority(*priority, "banner", "priority.", read.adSetting.BannerAdPriority);
        r.Priority(*priority, "interstitial", "priority.", read.adSetting.InterstitialAdPriority);
        r.Priority(*priority, "rewarded", "priority.", read.adSetting.RewardedVideoAdPriority);
        r.Priority(*priority, "app_open", "priority.", read.adSetting.AppOpenAdPriority);
    }
    r.Count(ads, "rewarded_video_per_day", read.adSetting.RewardedVideoPerDay);
    if (r.ok())
        result.settings = std::move(read);
    else
        result.error = error;
    return result;
}

}  // namespace Vantor::Ads
