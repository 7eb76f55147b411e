/*
 * Looks up texts in a catalogue that is swapped at run time. Main-thread lookups go through
 * Refresh, which returns early while nothing has changed and otherwise picks the wanted tag, waits
 * for its files, loads the catalogue and sets the fallback faces. Other threads take the catalogue
 * as it stands, under the mutex. The catalogue before it is kept as well, so that SourceOf can
 * trace a text still shown in the old language. A version number tells watchers that the language
 * moved.
 */
#include "game/foundation/Translate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/MessageText.h"
#include "engine/platform/FileFetch.h"
#include "engine/platform/SystemLocale.h"
#include "engine/render/Font.h"
#include "engine/resources/TextResources.h"
#include "game/foundation/Catalogue.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PlayerSettings.h"

namespace Quarn {

namespace {

// The mutex covers catalogue and previous alone; the other fields belong to the main thread. A
// null catalogue means the texts read in English.
struct State {
    std::string runLanguage;
    std::string inUse;  // empty until the first look
    uint64_t settingsSeen = 0;
    bool runChanged = true;
    uint64_t version = 1;
    std::string pending;  // a language whose files are still on their way (the browser)
    // Read by Tr on any thread (art painted ahead on workers); changed on the main thread.
    std::mutex mutex;
    std::shared_ptr<const Catalogue> catalogue, previous;
};

// The thread that runs the program's static start: the main thread, the one that may follow the
// player's settings (the preference store is main-thread only).
const std::thread::id g_MainThread = std::this_thread::get_id();

State& S() {
    static State state;
    return state;
}

bool IsShipped(std::string_view tag) {
    auto languages = ShippedLanguages();
    return std::any_of(languages.begin(), languages.end(), [&](const ShippedLanguage& l) { return l.tag == tag; });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::shared_ptr<const Catalogue> LoadCatalogue(const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(engine::TextResources::BuiltFolder()) / Translate::CatalogueFile(tag);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    std::string error;
    std::string bytes;
    if (ec) {
        error = "it is missing";
    } else if (size > Catalogue::kMaxBytes) {
        error = "it is larger than " + std::to_string(Catalogue::kMaxBytes) + " bytes";
    } else {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) error = "it cannot be read";
    }
    // A failure returns null, yet Refresh still takes the tag as in use, which keeps a bad file
    // from being read again on each lookup.
    if (error.empty())
        if (auto catalogue = Catalogue::Read(bytes, error))
            return std::make_shared<const Catalogue>(std::move(*catalogue));
    Logger::e("Catalogue " + Translate::CatalogueFile(tag) + " refused, showing English: " + error + " (under " +
              engine::ShortForMessage(engine::TextResources::BuiltFolder()) + ")");
    return nullptr;
}

void UseFaces(const std::string& tag) {
    const std::string fonts = engine::TextResources::BuiltFolder() + "/";
    const auto [bold, regular] = Translate::ScriptFaces(tag);
    const auto [namesBold, namesRegular] = Translate::ScriptFaces("names");
    // The language's own face goes first, so that shared Han letters take its form. For "ja" the
    // list is the ja face, then the names face; for "de" it is the names face alone.
    auto paths = [&](const std::string& own, const std::string& names) {
        std::vector<std::string> list;
        if (!own.empty()) list.push_back(fonts + own);
        list.push_back(fonts + names);
        return list;
    };
    engine::Font::SetDefaultFallbacks(engine::FontWeight::Bold, paths(bold, namesBold));
    engine::Font::SetDefaultFallbacks(engine::FontWeight::Regular, paths(regular, namesRegular));
}

// Whether the language's catalogue and faces can be read now (in the browser they are fetched
// on the first ask); a file that could not come counts as at hand: reading it says why.
bool FilesAtHand(const std::string& tag) {
    if (tag == "en") return true;
    const std::string folder = engine::TextResources::BuiltFolder() + "/";
    const auto [bold, regular] = Translate::ScriptFaces(tag);
    // There is no early exit, so one pending file does not hold back the request for the next.
    bool ready = true;
    for (const std::string& file : {Translate::CatalogueFile(tag), bold, regular})
        if (!file.empty() && engine::FileFetch::Request(folder + file) == engine::FileFetch::State::Pending)
            ready = false;
    return ready;
}

std::string Wanted() {
    State& s = S();
    if (!s.runLanguage.empty()) return s.runLanguage;
    if (std::string chosen = PlayerSettings::Language(); !chosen.empty()) return chosen;
    return Translate::SystemLanguage();
}

// Follows a change of the run's language or the player's choice.
void Refresh() {
    State& s = S();
    const uint64_t settings = PlayerSettings::Version();
    // A pending language defeats this early return, so each call asks for its files again until
    // they are there.
    if (!s.runChanged && settings == s.settingsSeen && !s.inUse.empty() && s.pending.empty()) return;
    s.runChanged = false;
    s.settingsSeen = settings;
    std::string tag = Wanted();
    s.pending.clear();
    if (tag != s.inUse && !FilesAtHand(tag)) {
        // The texts stay in the language in use (at the start, English) until the files came.
        s.pending = tag;
        // With "ja" pending at the start, inUse becomes "en" without a version bump. Once the
        // files are there, a later call finds that "ja" differs from "en", loads it and bumps the
        // version, and the texts on screen are translated again.
        if (!s.inUse.empty()) return;
        tag = "en";
    }
    if (tag == s.inUse) return;
    const bool first = s.inUse.empty();
    // Loaded before the lock is taken, so that workers calling Tr do not wait on the disk.
    std::shared_ptr<const Catalogue> loaded = tag == "en" ? nullptr : LoadCatalogue(tag);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Going from de to fr leaves de in previous; going on to en leaves fr there and catalogue
        // null. A worker still reading a dropped catalogue keeps it alive through its shared_ptr.
        s.previous = std::move(s.catalogue);
        s.catalogue = std::move(loaded);
    }
    s.inUse = tag;
    UseFaces(tag);
    if (!first) ++s.version;
    Logger::d({"Language:", tag.c_str()});
}

// Refresh must run before the lock is taken here, since it takes the same mutex, which is not
// recursive.
std::shared_ptr<const Catalogue> Current() {
    if (std::this_thread::get_id() == g_MainThread) Refresh();
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().catalogue;
}

}  // namespace

std::string Tr(std::string_view english) { return TrC({}, english); }

std::string TrC(std::string_view context, std::string_view english) {
    // Held until the return, because the string Find points to must outlive a swap made by the
    // main thread meanwhile.
    const auto catalogue = Current();
    const std::string* text = catalogue ? catalogue->Find(context, english) : nullptr;
    return text ? *text : std::string(english);
}

// The singular alone is the lookup key; the plural serves only the English fallback. The count is
// negated as unsigned, so even the smallest long does not overflow: -1 gives 1 and the singular,
// -3 gives 3 and the plural.
std::string TrN(std::string_view singular, std::string_view plural, long n) {
    const auto catalogue = Current();
    // Plural rules are written for counts; a negative count takes the rule of its size.
    const unsigned long count = n < 0 ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    const std::string* text = catalogue ? catalogue->FindPlural({}, singular, count) : nullptr;
    return text ? *text : std::string(count == 1 ? singular : plural);
}

// With n = 12, "Score {n}!" copies "Score ", then 12, then the tail "!". Inserted values are not
// scanned again, so a brace inside a value stays plain text.
std::string Format(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto* value =
            std::find_if(values.begin(), values.end(), [name](const auto& v) { return v.first == name; });
        if (value != values.end())
            out.append(value->second);
        else
            out.append(text.substr(open, close - open + 1));
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

std::span<const ShippedLanguage> ShippedLanguages() {
    // A new regional tag also needs its own case in MatchShipped, whose loop compares the bare
    // language part. Static storage keeps the returned span valid.
    static constexpr std::array<ShippedLanguage, 11> kLanguages{{
        {"en", "English"},
        {"es", "Español"},
        {"pt-BR", "Português (Brasil)"},
        {"fr", "Français"},
        {"de", "Deutsch"},
        {"it", "Italiano"},
        {"ru", "Русский"},
        {"tr", "Türkçe"},
        {"ja", "日本語"},
        {"ko", "한국어"},
        {"zh-CN", "简体中文"},
    }};
    return kLanguages;
}

namespace Translate {

std::string MatchShipped(std::string_view tag) {
    // Cuts off encoding and modifier: "de_DE.UTF-8" becomes "de_de", then "de-de", then "de". With
    // neither sign present, find_first_of gives npos and min takes the whole tag.
    std::string t = Lower(tag.substr(0, std::min(tag.find_first_of(".@"), tag.size())));
    std::replace(t.begin(), t.end(), '_', '-');
    const std::string language = t.substr(0, t.find('-'));
    if (language == "pt") return "pt-BR";  // the one Portuguese shipped
    if (language == "zh") return "zh-CN";  // the one Chinese shipped
    for (const ShippedLanguage& shipped : ShippedLanguages())
        if (shipped.tag == language) return language;
    return {};
}

std::string SystemLanguage() {
    for (const std::string& tag : engine::SystemLocale::PreferredLanguageTags())
        if (std::string shipped = MatchShipped(tag); !shipped.empty()) return shipped;
    return "en";
}

std::string LanguageInUse() {
    Refresh();
    return S().inUse;
}

// Only marks the change; the next Refresh acts on it. A refused tag leaves the earlier run
// language in place.
bool SetRunLanguage(std::string_view tag) {
    if (!tag.empty() && !IsShipped(tag)) {
        Logger::e("not a shipped language: " + engine::ShortForMessage(tag));
        return false;
    }
    S().runLanguage = std::string(tag);
    S().runChanged = true;
    return true;
}

uint64_t Version() {
    Refresh();
    return S().version;
}

// Translations are searched first, the current catalogue before the previous one. After a change
// from en to de, a shown English text that matches no translation falls to the second loop, which
// returns it as its own source.
std::optional<std::string> SourceOf(std::string_view shown) {
    Refresh();
    std::lock_guard<std::mutex> lock(S().mutex);
    for (const Catalogue* catalogue : {S().catalogue.get(), S().previous.get()}) {
        if (!catalogue) continue;
        if (const std::string* english = catalogue->SourceOf(shown)) return *english;
    }
    // From English: a text is its own source when some catalogue knows it.
    for (const Catalogue* catalogue : {S().catalogue.get(), S().previous.get()})
        if (catalogue && catalogue->HasEnglish(shown)) return std::string(shown);
    return std::nullopt;
}

std::string CatalogueFile(std::string_view tag) {
    std::string file(tag);
    std::replace(file.begin(), file.end(), '-', '_');
    return "locale/" + file + ".mo";
}

// Other tags get two empty names, which UseFaces and FilesAtHand skip.
std::pair<std::string, std::string> ScriptFaces(std::string_view tag) {
    // The Han letters differ in form between Japanese, Korean and Chinese: each its own face.
    if (tag != "ja" && tag != "ko" && tag != "zh-CN" && tag != "names") return {};
    const std::string name = "fonts/NotoSansCJK-" + std::string(tag);
    return {name + "-Bold.otf", name + "-Regular.otf"};
}

// With inUse empty the next Refresh counts as a first look, which sets the language without
// bumping the version.
void Reset() {
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.catalogue.reset();
        s.previous.reset();
    }
    s.inUse.clear();
    s.runChanged = true;
}

}  // namespace Translate

}  // namespace Quarn
