/*
 * Keeps the preferences in values_ and mirrors them to one JSON file. Load fills values_ through a
 * size limit, a depth-limited parse and a check of each entry. Setters and deletes then touch only
 * values_ and dirty_, and Flush turns values_ into text, replaces the file, advances generation_,
 * clears dirty_ and calls the hook, in that order. A failure before that leaves dirty_ set, so the
 * next Flush starts over.
 */
#include "engine/prefs/JsonFilePreferenceStore.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The document is three levels deep; anything deeper is not ours.
constexpr int kMaxDepth = 3;

Json ParseBounded(const std::string& text) {
    bool tooDeep = false;
    // The callback can only discard values, not make the parse fail. tooDeep therefore stays set
    // and the whole document is rejected afterwards, instead of passing with its deep parts
    // missing.
    Json::parser_callback_t limit = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json document = Json::parse(text, limit, false);
    return tooDeep ? Json(Json::value_t::discarded) : document;
}

bool ReadBounded(const fs::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    text.assign(JsonFilePreferenceStore::kMaxBytes + 1, '\0');  // one more tells a larger file
    in.read(text.data(), std::streamsize(text.size()));
    // A short read sets the stream's fail bit, which is expected here; gcount gives the real
    // length. A file of 1048576 bytes passes, while a longer one yields 1048577 and is refused.
    text.resize(size_t(in.gcount()));
    if (text.size() > JsonFilePreferenceStore::kMaxBytes) {
        error = "is larger than " + std::to_string(JsonFilePreferenceStore::kMaxBytes) + " bytes";
        return false;
    }
    return true;
}

}  // namespace

JsonFilePreferenceStore::JsonFilePreferenceStore(fs::path file, FlushedHook flushed)
    : file_(std::move(file)), flushed_(std::move(flushed)) {
    Load();
}

void JsonFilePreferenceStore::Put(const std::string& key, PreferenceValue value) {
    if (values_.Put(key, std::move(value))) dirty_ = true;
}

void JsonFilePreferenceStore::DeleteKey(const std::string& key) {
    if (!values_.HasKey(key)) return;
    values_.DeleteKey(key);
    dirty_ = true;
}

void JsonFilePreferenceStore::DeleteAll() {
    values_.DeleteAll();
    dirty_ = true;
}

// Fills values_ directly, not through this class's Put, so dirty_ stays false and a Flush right
// after opening writes nothing.
void JsonFilePreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string text, error;
    Json document;
    if (ReadBounded(file_, text, error)) {
        document = ParseBounded(text);
        if (document.is_discarded() || !document.is_object()) error = "is not a preference document";
    }
    if (!error.empty()) {
        fs::path aside = file_;
        aside += ".bad";
        fs::rename(file_, aside, ec);
        Log::Error("The preference file " + file_.string() + " " + error + "; it is kept as " + aside.string() +
                   " and the game starts from empty preferences");
        return;
    }
    int dropped = 0;
    // A missing section counts as empty; one that is not an object counts as a single dropped
    // entry.
    auto section = [&](const char* name) -> const Json* {
        auto it = document.find(name);
        if (it == document.end()) return nullptr;
        if (it->is_object()) return &*it;
        ++dropped;
        return nullptr;
    };
    auto keyOk = [&](const std::string& key) { return !key.empty() && key.size() <= kMaxKeyBytes; };
    if (const Json* ints = section("ints"))
        for (auto& [key, value] : ints->items()) {
            // The type test comes first, so 3.5 is dropped, not truncated to 3. 2147483648 is an
            // integer but one past the range, so it is dropped too.
            const bool fits = value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
                              value <= std::numeric_limits<int32_t>::max();
            if (keyOk(key) && fits) values_.Put(key, int32_t(value.get<int64_t>()));
            else ++dropped;
        }
    if (const Json* floats = section("floats"))
        for (auto& [key, value] : floats->items()) {
            // Checked as a double before narrowing, because converting an out-of-range double to
            // float is undefined: 1e39 is dropped. A whole number such as 2 is accepted.
            const bool fits = value.is_number() && std::isfinite(value.get<double>()) &&
                              std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
            if (keyOk(key) && fits) values_.Put(key, float(value.get<double>()));
            else ++dropped;
        }
    if (const Json* texts = section("texts"))
        for (auto& [key, value] : texts->items()) {
            if (keyOk(key) && value.is_string()) values_.Put(key, value.get<std::string>());
            else ++dropped;
        }
    if (auto it = document.find("generation"); it != document.end() && it->is_number_unsigned())
        generation_ = it->get<uint64_t>();
    if (dropped > 0)
        Log::Error("The preference file " + file_.string() + " has " + std::to_string(dropped) +
                   " bad entries; they were left out");
}

std::string JsonFilePreferenceStore::Document() const {
    // Sorted, so the same values always make the same file.
    std::map<std::string, const PreferenceValue*> sorted;
    values_.ForEach([&](const std::string& key, const PreferenceValue& value) { sorted.emplace(key, &value); });
    Json ints = Json::object(), floats = Json::object(), texts = Json::object();
    for (auto& [key, value] : sorted) {
        // JSON has no NaN or infinity, and the library would write null, which Load drops. Writing
        // 0 keeps the key in the file; the value in memory is unchanged.
        if (auto* i = std::get_if<int32_t>(value)) ints[key] = *i;
        else if (auto* f = std::get_if<float>(value)) floats[key] = std::isfinite(*f) ? double(*f) : 0.0;
        else texts[key] = std::get<std::string>(*value);
    }
    // Carries the number this flush will have if it succeeds: with generation_ at 4 the file says
    // 5, and a retry after a failure says 5 again.
    Json document = {{"generation", generation_ + 1}, {"ints", ints}, {"floats", floats}, {"texts", texts}};
    // Texts are whatever the game stored: never let a bad byte stop the save.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool JsonFilePreferenceStore::Write(const std::string& document) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    fs::path fresh = file_;
    fresh += ".new";
    {
        // The inner scope closes the stream before the rename. A missing directory, a failed open
        // and a failed write all show in the one test of the stream.
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out.write(document.data(), std::streamsize(document.size()));
        out.flush();
        if (!out) {
            Log::Error("Cannot write the preference file " + fresh.string());
            fs::remove(fresh, ec);
            return false;
        }
    }
    fs::rename(fresh, file_, ec);
    if (ec) {
        Log::Error("Cannot replace the preference file " + file_.string() + ": " + ec.message());
        fs::remove(fresh, ec);
        return false;
    }
    return true;
}

bool JsonFilePreferenceStore::Flush() {
    if (!dirty_) return true;
    const std::string document = Document();
    if (document.size() > kMaxBytes) {
        Log::Error("The preferences would take " + std::to_string(document.size()) + " bytes, more than " +
                   std::to_string(kMaxBytes) + "; they are kept in memory only");
        return false;
    }
    if (!Write(document)) return false;
    ++generation_;
    dirty_ = false;
    // Runs last, so the hook sees the new generation(), and a value it sets stays pending for the
    // next flush.
    if (flushed_) flushed_(document);
    return true;
}

}  // namespace engine
