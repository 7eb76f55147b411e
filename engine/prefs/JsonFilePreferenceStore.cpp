/*
 * Keeps typed preferences in memory and saves them as one JSON document with a section for each
 * type and a generation number. The constructor loads the file into values_; Put and the deletes
 * change only that view, note in dirty_ that a save is due and keep documentBytes_, the estimated
 * document size, in step. The disk copy changes when Flush builds the document and replaces the
 * file. A broken or oversized file is renamed out of the way; one that cannot be read or renamed
 * sets memoryOnly_, which stops Flush from writing.
 */
#include "engine/prefs/JsonFilePreferenceStore.h"

#include <cmath>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/SmallFile.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The document is three levels deep; anything deeper is not ours.
constexpr int kMaxDepth = 3;
// The document without entries, its generation at the widest: {"generation":N,"ints":{},...}.
constexpr size_t kFrameBytes = 80;
// Names tried for a document set aside: ".bad", then ".bad-2" up to this.
constexpr int kMaxAsideNames = 100;
// How much of a refused key a log line quotes.
constexpr size_t kLoggedKeyBytes = 64;

// The callback can drop values but not stop the parser, so tooDeep is remembered and the whole
// result discarded at the end. With exceptions off a syntax error gives a discarded value too, so
// Load tests for both at once.
Json ParseBounded(const std::string& text) {
    bool tooDeep = false;
    Json::parser_callback_t limit = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json document = Json::parse(text, limit, false);
    return tooDeep ? Json(Json::value_t::discarded) : document;
}

// Invalid UTF-8 is counted as the replacement character it is saved as, three bytes for U+FFFD,
// instead of throwing.
size_t DumpedBytes(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace).size(); }

// What one entry adds to the document: the key, a colon, the value and a comma. Written the
// way Document writes it, so the sum is the document's size give or take the frame.
size_t EntryBytes(const std::string& key, const PreferenceValue& value) {
    // The 2 is the colon and the comma. For the key best with the value 412 the quoted key takes 6
    // bytes, so the entry counts 6 + 2 + 3 = 11.
    size_t bytes = DumpedBytes(Json(key)) + 2;
    if (auto* i = std::get_if<int32_t>(&value))
        bytes += std::to_string(*i).size();
    else if (auto* f = std::get_if<float>(&value))
        bytes += DumpedBytes(Json(std::isfinite(*f) ? double(*f) : 0.0));
    else
        bytes += DumpedBytes(Json(std::get<std::string>(value)));
    return bytes;
}

// Shared by Put and LoadEntries, so a key that cannot be set is not taken from a file either.
bool KeyFits(const std::string& key) { return !key.empty() && key.size() <= JsonFilePreferenceStore::kMaxKeyBytes; }

std::string LoggedKey(const std::string& key) {
    return key.size() <= kLoggedKeyBytes ? key : key.substr(0, kLoggedKeyBytes) + "...";
}

}  // namespace

// documentBytes_ must hold the empty frame before Load runs, because LoadEntries adds to it.
JsonFilePreferenceStore::JsonFilePreferenceStore(fs::path file, FlushedHook flushed)
    : file_(std::move(file)), flushed_(std::move(flushed)), documentBytes_(kFrameBytes) {
    Load();
}

void JsonFilePreferenceStore::Put(const std::string& key, PreferenceValue value) {
    if (!KeyFits(key)) {
        Log::Error("Preferences: the key \"" + LoggedKey(key) + "\" is empty or longer than " +
                   std::to_string(kMaxKeyBytes) + " bytes; its value is not stored");
        return;
    }
    const PreferenceValue* old = values_.Find(key);
    // Replacing a value costs only the difference: at 500 bytes, an entry growing from 11 to 13
    // gives 502. This is worked out before the view changes, so a refusal leaves everything as it
    // was.
    const size_t bytes = documentBytes_ - (old ? EntryBytes(key, *old) : 0) + EntryBytes(key, value);
    if (bytes > kMaxBytes) {
        Log::Error("Preferences: the value of \"" + LoggedKey(key) + "\" would take the saved preferences past " +
                   std::to_string(kMaxBytes) + " bytes; it is refused and the key keeps what it held");
        return;
    }
    // A false result leaves dirty_ alone rather than clearing it, as an earlier change may still
    // wait for Flush.
    if (values_.Put(key, std::move(value))) dirty_ = true;
    documentBytes_ = bytes;
}

void JsonFilePreferenceStore::DeleteKey(const std::string& key) {
    const PreferenceValue* old = values_.Find(key);
    if (!old) return;
    // The size must be taken before the delete, while old still points at the entry.
    documentBytes_ -= EntryBytes(key, *old);
    values_.DeleteKey(key);
    dirty_ = true;
}

void JsonFilePreferenceStore::DeleteAll() {
    values_.DeleteAll();
    documentBytes_ = kFrameBytes;
    dirty_ = true;
}

void JsonFilePreferenceStore::Load() {
    SmallFile::ReadResult read = SmallFile::Read(file_, kMaxBytes);
    // With no file yet the view starts empty and saving stays allowed.
    if (read.missing) return;
    if (!read.text && !read.tooLarge) {
        // Unreadable is not broken: the player's values may all be in there.
        memoryOnly_ = true;
        Log::Error("The preference file " + read.error + "; it is left as it is and the game plays from memory, " +
                   "saving nothing this run");
        return;
    }
    Json document;
    if (read.text) document = ParseBounded(*read.text);
    // The size test comes first: an oversized file was not parsed, so document is still null and
    // would be reported as a wrong document.
    if (read.tooLarge)
        MoveAside("is larger than " + std::to_string(kMaxBytes) + " bytes");
    else if (document.is_discarded() || !document.is_object())
        MoveAside("is not a preference document");
    else
        LoadEntries(document);
}

// Renames the file to the first free name from ".bad" and ".bad-2" up to ".bad-100", leaving file_
// free for a new document. If no name is free or the rename fails, memoryOnly_ keeps Flush from
// overwriting the file.
bool JsonFilePreferenceStore::MoveAside(const std::string& why) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1; n <= kMaxAsideNames && aside.empty(); ++n) {
        fs::path candidate = file_;
        candidate += n == 1 ? std::string(".bad") : std::string(".bad-").append(std::to_string(n));
        // An earlier copy set aside is the player's too: never replaced.
        if (!fs::exists(fs::symlink_status(candidate, ec))) aside = candidate;
    }
    if (!aside.empty()) fs::rename(file_, aside, ec);
    if (aside.empty() || ec) {
        memoryOnly_ = true;
        Log::Error("The preference file " + file_.string() + " " + why + " and cannot be moved aside" +
                   (ec ? ": " + ec.message() : std::string()) +
                   "; it is left as it is and the game plays from memory, saving nothing this run");
        return false;
    }
    movedAsideTo_ = aside;
    Log::Error("The preference file " + file_.string() + " " + why + "; it is kept as " + aside.string() +
               " and the game starts from empty preferences");
    return true;
}

// Takes the good entries and counts the rest: a section that is no object counts once, an absent
// one not at all. Dropped entries stay in the file until a later change is flushed, since Document
// writes only the view.
void JsonFilePreferenceStore::LoadEntries(const Json& document) {
    int dropped = 0;
    auto section = [&](const char* name) -> const Json* {
        auto it = document.find(name);
        if (it == document.end()) return nullptr;
        if (it->is_object()) return &*it;
        ++dropped;
        return nullptr;
    };
    // Fills the view directly, not through Put, so loading does not set dirty_.
    auto keep = [&](const std::string& key, PreferenceValue value) {
        documentBytes_ += EntryBytes(key, value);
        values_.Put(key, std::move(value));
    };
    if (const Json* ints = section("ints"))
        for (auto& [key, value] : ints->items()) {
            const bool fits = value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
                              value <= std::numeric_limits<int32_t>::max();
            if (KeyFits(key) && fits)
                keep(key, int32_t(value.get<int64_t>()));
            else
                ++dropped;
        }
    if (const Json* floats = section("floats"))
        for (auto& [key, value] : floats->items()) {
            // The range is checked before narrowing: 1e39 is a finite double but above the float
            // maximum of about 3.4e38, and converting it would be undefined.
            const bool fits = value.is_number() && std::isfinite(value.get<double>()) &&
                              std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
            if (KeyFits(key) && fits)
                keep(key, float(value.get<double>()));
            else
                ++dropped;
        }
    if (const Json* texts = section("texts"))
        for (auto& [key, value] : texts->items()) {
            if (KeyFits(key) && value.is_string())
                keep(key, value.get<std::string>());
            else
                ++dropped;
        }
    // A missing, negative or fractional generation is passed over without being counted as
    // dropped.
    if (auto it = document.find("generation"); it != document.end() && it->is_number_unsigned())
        generation_ = it->get<uint64_t>();
    if (dropped > 0)
        Log::Error("The preference file " + file_.string() + " has " + std::to_string(dropped) +
                   " bad entries; they were left out");
}

std::string JsonFilePreferenceStore::Document() const {
    // Sorted, so the same values always make the same file.
    std::map<std::string, const PreferenceValue*> sorted;
    // The map points into the view, which must not change until the sections are built.
    values_.ForEach([&](const std::string& key, const PreferenceValue& value) { sorted.emplace(key, &value); });
    Json ints = Json::object(), floats = Json::object(), texts = Json::object();
    for (auto& [key, value] : sorted) {
        // JSON has no NaN or infinity. Such a float would be dumped as null and dropped at the
        // next load, so 0.0 is written for it.
        if (auto* i = std::get_if<int32_t>(value))
            ints[key] = *i;
        else if (auto* f = std::get_if<float>(value))
            floats[key] = std::isfinite(*f) ? double(*f) : 0.0;
        else
            texts[key] = std::get<std::string>(*value);
    }
    // One ahead of generation_, which Flush raises only after a good write: from 6 the file gets
    // 7, and after a failure the next try writes 7 again.
    Json document = {{"generation", generation_ + 1}, {"ints", ints}, {"floats", floats}, {"texts", texts}};
    // Texts are whatever the game stored: never let a bad byte stop the save.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool JsonFilePreferenceStore::Write(const std::string& document) {
    std::error_code ec;
    // ec is not looked at, because a folder that could not be made shows up as the failure of the
    // write below.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (std::string error = SmallFile::WriteAtomically(file_, document); !error.empty()) {
        Log::Error("Cannot write the preference file: " + error);
        return false;
    }
    return true;
}

bool JsonFilePreferenceStore::Flush() {
    // Tested before memoryOnly_, so a store without changes reports success even when it cannot
    // save.
    if (!dirty_) return true;
    // The file that could not be read stays as it was; the error at open said so.
    if (memoryOnly_) return false;
    const std::string document = Document();
    if (document.size() > kMaxBytes) {
        // Put keeps the document within the bound; this is the last line of defence.
        Log::Error("The preferences would take " + std::to_string(document.size()) + " bytes, more than " +
                   std::to_string(kMaxBytes) + "; they are kept in memory only");
        return false;
    }
    // A failed write leaves dirty_ set, so the next Flush tries again.
    if (!Write(document)) return false;
    ++generation_;
    dirty_ = false;
    // The hook runs last and gets the very text that was written, with the store already marked as
    // saved.
    if (flushed_) flushed_(document);
    return true;
}

}  // namespace engine
