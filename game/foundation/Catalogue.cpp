/*
 * Parses a binary message file in one pass over its tables, then answers lookups from hash maps.
 * Read first collects every original and translation as views into the caller's bytes, takes the
 * plural rule from the header entry, and only then copies the texts into the maps, so the finished
 * catalogue doesn't need those bytes. Read and the lookups build their map keys with the same Key
 * function, and Bytes does the bounds checks for the string tables.
 */
#include "game/foundation/Catalogue.h"

#include <cstdint>
#include <cstring>

namespace Quarn {

namespace {

// Compared as a native integer, so a match means the file has this machine's byte order; the
// reversed value means every word needs swapping.
constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr char kContextEnd = '\x04';  // msgfmt's separator between context and msgid

// Borrows the file's bytes without copying, so they must outlive it and each view Text gives out.
class Bytes {
public:
    Bytes(std::string_view data, bool swapped) : data_(data), swapped_(swapped) {}
    // False past the end.
    bool Word(uint64_t at, uint32_t& out) const {
        // The position is 64 bits wide, so adding 4 to a 32-bit file offset can't wrap round and
        // pass the check.
        if (at + 4 > data_.size()) return false;
        uint32_t v;
        std::memcpy(&v, data_.data() + at, 4);
        out = swapped_ ? __builtin_bswap32(v) : v;
        return true;
    }
    // The string of a table entry (length, offset) at `at`: inside the file and NUL-terminated.
    bool Text(uint64_t at, std::string_view& out, std::string& error) const {
        uint32_t length = 0, offset = 0;
        if (!Word(at, length) || !Word(at + 4, offset)) return error = "its string table runs past its end", false;
        if (length > Catalogue::kMaxTextBytes) return error = "a text is longer than the game takes", false;
        // The sum is taken in 64 bits, and its test comes first so that the index after it stays
        // inside the data.
        if (uint64_t(offset) + length + 1 > data_.size() || data_[offset + length] != '\0')
            return error = "a text lies outside the file", false;
        out = data_.substr(offset, length);
        if (!IsUtf8(out)) return error = "a text is not UTF-8", false;
        return true;
    }

private:
    std::string_view data_;
    bool swapped_;
};

// Always gives at least one part, and a trailing NUL adds an empty one: "a", NUL, "b" gives two
// parts.
std::vector<std::string> SplitNul(std::string_view text) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t end = text.find('\0', start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The value of one header line ("Plural-Forms: nplurals=2; plural=n != 1;").
std::optional<std::string_view> HeaderField(std::string_view header, std::string_view name) {
    for (size_t start = 0; start < header.size();) {
        size_t end = header.find('\n', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view line = header.substr(start, end - start);
        // The line must be longer than the name before the colon's place is read. The value keeps
        // the space that follows the colon.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return line.substr(name.size() + 1);
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes; -1 refuses a stray
        // continuation byte or an invalid lead.
        const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) return false;
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t cp = c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = uint8_t(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The least code point for each sequence length refuses overlong forms: C0 80 decodes to
        // 0, below 0x80.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

std::string Catalogue::Key(std::string_view context, std::string_view english) {
    std::string key;
    key.reserve(context.size() + 1 + english.size());
    key.append(context).push_back(kContextEnd);
    key.append(english);
    return key;
}

std::optional<Catalogue> Catalogue::Read(std::string_view data, std::string& error) {
    if (data.size() > kMaxBytes)
        return error = "it is larger than " + std::to_string(kMaxBytes) + " bytes", std::nullopt;
    uint32_t magic = 0;
    // This minimum also covers the header words read below, which is why their results go
    // unchecked.
    if (data.size() < 28) return error = "it is too short", std::nullopt;
    std::memcpy(&magic, data.data(), 4);
    if (magic != kMagic && magic != kMagicSwapped) return error = "it is no compiled catalogue", std::nullopt;
    const Bytes bytes(data, magic == kMagicSwapped);
    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    bytes.Word(4, revision);
    bytes.Word(8, count);
    bytes.Word(12, originals);
    bytes.Word(16, translations);
    if ((revision >> 16) > 1) return error = "its format revision is unknown", std::nullopt;
    if (count > kMaxTexts) return error = "it holds more than " + std::to_string(kMaxTexts) + " texts", std::nullopt;

    Catalogue catalogue;
    // The header first: the plural rule decides which plural entries are whole.
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    // The count was bounded above, so a damaged file can't force a huge reservation.
    pairs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        // Each table entry takes 8 bytes: with a table at 28, entry 3 has its length at 52 and its
        // offset at 56.
        if (!bytes.Text(uint64_t(originals) + 8ull * i, original, error) ||
            !bytes.Text(uint64_t(translations) + 8ull * i, translation, error))
            return std::nullopt;
        pairs.emplace_back(original, translation);
    }
    for (const auto& [original, translation] : pairs) {
        if (!original.empty()) continue;
        if (auto rule = HeaderField(translation, "Plural-Forms")) {
            auto forms = PluralForms::Parse(*rule, error);
            if (!forms) return error = "its " + error, std::nullopt;
            catalogue.plural_ = *forms;
        }
    }
    std::unordered_map<std::string, int> shownBy;  // a translation shown for several texts has no one source
    for (const auto& [original, translation] : pairs) {
        // The header is no text, and an untranslated entry is left out so that Find gives null for
        // it.
        if (original.empty() || translation.empty()) continue;
        const size_t contextEnd = original.find(kContextEnd);
        const std::string_view context =
            contextEnd == std::string_view::npos ? std::string_view() : original.substr(0, contextEnd);
        const std::string_view ids = contextEnd == std::string_view::npos ? original : original.substr(contextEnd + 1);
        const size_t pluralAt = ids.find('\0');
        Entry entry;
        // A plural msgid holds singular, NUL, plural; only the singular is kept, as the lookup
        // key. Without a NUL, substr takes the whole id.
        entry.english = std::string(ids.substr(0, pluralAt));
        entry.plural = pluralAt != std::string_view::npos;
        entry.forms = SplitNul(translation);
        // With a two-form rule, a plural entry with three forms is skipped here; FindPlural relies
        // on this when it indexes the forms.
        if (entry.plural ? entry.forms.size() != size_t(catalogue.plural_.count()) : entry.forms.size() != 1) continue;
        if (!entry.plural && context.empty()) {
            catalogue.sources_[entry.forms[0]] = entry.english;
            ++shownBy[entry.forms[0]];
        }
        // Key has built its own string before emplace moves the entry's contents away. For a
        // repeated key, the first entry stays.
        catalogue.texts_.emplace(Key(context, entry.english), std::move(entry));
    }
    // If two English texts share one translation, its count is 2 and the reverse lookup is removed
    // rather than guessing between them.
    for (const auto& [text, times] : shownBy)
        if (times > 1) catalogue.sources_.erase(text);
    return catalogue;
}

const std::string* Catalogue::Find(std::string_view context, std::string_view english) const {
    auto it = texts_.find(Key(context, english));
    // A plural entry is not returned here, just as FindPlural refuses a plain one.
    return it == texts_.end() || it->second.plural ? nullptr : &it->second.forms[0];
}

const std::string* Catalogue::FindPlural(std::string_view context, std::string_view singular, unsigned long n) const {
    auto it = texts_.find(Key(context, singular));
    if (it == texts_.end() || !it->second.plural) return nullptr;
    return &it->second.forms[size_t(plural_.Index(n))];
}

const std::string* Catalogue::SourceOf(std::string_view translated) const {
    auto it = sources_.find(std::string(translated));
    return it == sources_.end() ? nullptr : &it->second;
}

bool Catalogue::HasEnglish(std::string_view english) const { return texts_.count(Key({}, english)) != 0; }

}  // namespace Quarn
