/*
 * Reads the player's languages and time zone from the environment and system files or, under
 * Emscripten, from the page's JavaScript, and passes a value on only after a check of its form.
 * POSIX locale names are turned into tags before that check. A refused language gives way to the
 * default or is left out of the list; a refused zone becomes an empty string. Nothing is cached,
 * so each call reads its sources again.
 */
#include "engine/platform/SystemLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine::SystemLocale {

namespace {

constexpr const char* kDefaultLanguage = "en-US";
// The page readers cut tags at 64 or 40 characters and zones at 80, all above these limits, so an
// overlong value is still refused after the cut, not shortened into another name.
constexpr size_t kMaxTag = 35;
constexpr size_t kMaxZone = 64;

bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

#if defined(__EMSCRIPTEN__)

// Double quotes only: the preprocessor reads these bodies too.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, ReadNavigatorLanguage, (char* out, int size), {
    const text = (typeof navigator !== "undefined" && navigator.language) || "";
    stringToUTF8(String(text).slice(0, 64), out, size);
    return 1;
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, ReadNavigatorLanguages, (char* out, int size), {
    let list = [];
    if (typeof navigator !== "undefined") list = navigator.languages || [navigator.language || ""];
    stringToUTF8(Array.from(list).slice(0, 16).map(t => String(t).slice(0, 40)).join(","), out, size);
    return 1;
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, ReadIntlTimeZone, (char* out, int size), {
    let zone = "";
    try {
        zone = Intl.DateTimeFormat().resolvedOptions().timeZone || "";
    } catch (e) {
    }
    stringToUTF8(String(zone).slice(0, 80), out, size);
    return 1;
});
// clang-format on

template <size_t kSize = 96>
std::string Read(int (*reader)(char*, int)) {
    // Zero-filled and passed with its full size, so the text stays terminated. With 700 bytes the
    // longest ASCII list fits: 16 tags of 40 and 15 commas make 655.
    char text[kSize] = {};
    reader(text, int(sizeof text));
    return text;
}

#else

// An empty variable counts as unset, so the next one in order gets its turn.
const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Whether this system knows the zone, where it keeps a zone database to ask.
bool SystemKnowsZone(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path database = "/usr/share/zoneinfo";
    // Without the database there is nothing to ask, and the name's form alone decides.
    if (!std::filesystem::is_directory(database, ec)) return true;
    return std::filesystem::is_regular_file(database / name, ec);
}

std::string CheckedZone(std::string name) {
    if (!name.empty() && name.front() == ':') name.erase(0, 1);  // TZ=":Europe/Paris"
    // The form check must run first: it allows no dot and no leading slash, so the lookup stays
    // below the database directory.
    return IsTimeZoneName(name) && SystemKnowsZone(name) ? name : std::string();
}

std::string ZoneFromFiles() {
    std::ifstream in("/etc/timezone");
    std::string line;
    if (in && std::getline(in, line)) {
        if (std::string zone = CheckedZone(line); !zone.empty()) return zone;
    }
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    // Searching for the directory name lets relative links work too. In
    // "/usr/share/zoneinfo/Europe/Berlin" it is found at 11, and skipping its 9 characters leaves
    // "Europe/Berlin".
    const size_t at = target.find("zoneinfo/");
    if (ec || at == std::string::npos) return {};
    return CheckedZone(target.substr(at + 9));
}

#endif

}  // namespace

std::string LanguageTagFromPosix(std::string_view locale) {
    // Codeset and modifier go first, so that "C.UTF-8" is recognised as "C" below.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return {};
    std::string tag(locale);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return IsLanguageTag(tag) ? tag : std::string();
}

bool IsLanguageTag(std::string_view tag) {
    if (tag.empty() || tag.size() > kMaxTag) return false;
    size_t start = 0;
    // Walks the parts between hyphens: zh, Hant and TW in "zh-Hant-TW". A trailing hyphen, as in
    // "en-", leaves a last part that is empty, and the tag is refused.
    for (bool first = true;; first = false) {
        const size_t end = std::min(tag.find('-', start), tag.size());
        const std::string_view part = tag.substr(start, end - start);
        if (first ? (part.size() < 2 || part.size() > 3 || !std::all_of(part.begin(), part.end(), IsAlpha))
                  : (part.empty() || part.size() > 8 || !std::all_of(part.begin(), part.end(), IsAlnum)))
            return false;
        if (end == tag.size()) return true;
        start = end + 1;
    }
}

bool IsTimeZoneName(std::string_view name) {
    // The empty test comes first because front() and back() need a character.
    if (name.empty() || name.size() > kMaxZone || !IsAlpha(name.front()) || name.back() == '/') return false;
    if (name.find("//") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsAlnum(c) || c == '/' || c == '_' || c == '-' || c == '+'; });
}

std::string LanguageTag() {
#if defined(__EMSCRIPTEN__)
    const std::string tag = Read(ReadNavigatorLanguage);
    return IsLanguageTag(tag) ? tag : kDefaultLanguage;
#else
    // The order POSIX gives for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = Environment(name);
        if (!value) continue;
        // The first variable that is set decides alone: LC_ALL=C with LANG=de_DE gives the
        // default, not de-DE.
        const std::string tag = LanguageTagFromPosix(value);
        return tag.empty() ? kDefaultLanguage : tag;
    }
    return kDefaultLanguage;
#endif
}

std::vector<std::string> PreferredLanguageTags() {
    std::vector<std::string> tags;
    // Appends each well-formed word not yet in the list, so the first mention sets its rank. The
    // limit holds across calls, since they share tags.
    auto keep = [&](std::string_view text, char separator, bool posix) {
        for (size_t start = 0; start <= text.size() && tags.size() < kMaxPreferred;) {
            size_t end = std::min(text.find(separator, start), text.size());
            std::string_view word = text.substr(start, end - start);
            std::string tag = posix ? LanguageTagFromPosix(word) : std::string(word);
            if (IsLanguageTag(tag) && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
            start = end + 1;
        }
    };
#if defined(__EMSCRIPTEN__)
    keep(Read<700>(ReadNavigatorLanguages), ',', false);
#else
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if ((locale = Environment(name))) break;
    if (!locale || LanguageTagFromPosix(locale).empty()) return tags;
    if (const char* list = Environment("LANGUAGE")) keep(std::string_view(list).substr(0, 400), ':', true);
    // A C string holds no '\0' inside, so the whole locale is one word here. LANGUAGE=de:en with
    // LANG=de_DE gives de, en, de-DE.
    keep(locale, '\0', true);
#endif
    return tags;
}

std::string TimeZone() {
#if defined(__EMSCRIPTEN__)
    const std::string zone = Read(ReadIntlTimeZone);
    return IsTimeZoneName(zone) ? zone : std::string();
#else
    // A TZ that is set but refused gives an empty result; the files are not asked instead.
    if (const char* tz = Environment("TZ")) return CheckedZone(tz);
    return ZoneFromFiles();
#endif
}

}  // namespace engine::SystemLocale
