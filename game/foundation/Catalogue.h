// Catalogue is one language's compiled message catalogue (a GNU .mo file, as msgfmt writes it
// from resources/locale/LANG.po): the translation of each English text, with its context and
// its plural forms, and the plural rule of the header. A catalogue is outside input: Read
// bounds the file's size, the count of texts and each text's length, checks every offset and
// that every text is UTF-8, and refuses the whole file with a clear error otherwise (the game
// then shows English). An entry whose plural forms do not match the rule's count is dropped
// alone, so that text shows in English.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/foundation/PluralForms.h"

namespace Quarn {

class Catalogue {
public:
    static constexpr size_t kMaxBytes = 4 << 20;
    static constexpr uint32_t kMaxTexts = 20000;
    static constexpr uint32_t kMaxTextBytes = 16 << 10;

    // Empty, with `error` saying why, when the bytes are no catalogue this game takes.
    static std::optional<Catalogue> Read(std::string_view bytes, std::string& error);

    // The translation of `english` (in `context`, "" for none); null when there is none.
    const std::string* Find(std::string_view context, std::string_view english) const;
    // The plural form for `n` of the pair (in `context`); null when there is none.
    const std::string* FindPlural(std::string_view context, std::string_view singular, unsigned long n) const;
    // The English text a translation came from, for a text shown before a change of language;
    // null when `translated` is no singular translation of this catalogue (or of several).
    const std::string* SourceOf(std::string_view translated) const;
    bool HasEnglish(std::string_view english) const;

    const PluralForms& pluralForms() const { return plural_; }
    size_t size() const { return texts_.size(); }

private:
    struct Entry {
        std::string english;             // the msgid (the singular for a plural entry)
        std::vector<std::string> forms;  // one for a plain text, count() for a plural one
        bool plural = false;
    };
    static std::string Key(std::string_view context, std::string_view english);

    std::unordered_map<std::string, Entry> texts_;          // by context EOT msgid
    std::unordered_map<std::string, std::string> sources_;  // singular translation -> msgid
    PluralForms plural_;
};

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace Quarn
