// Translate finds the text a player reads in the chosen language. Every text a player sees is
// written in the code in English, through Tr (or TrN where a number decides the plural), so the
// catalogues under resources/locale/ can be extracted from the calls.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Quarn {

// The player's text for an English text.
std::string Tr(std::string_view english);
// The plural form for `n` of an English singular/plural pair.
std::string TrN(std::string_view singular, std::string_view plural, long n);
// The player's text for an English text that means different things in different places (the
// "T" of Tuesday and of Thursday): `context` tells them apart, as gettext's msgctxt.
std::string TrC(std::string_view context, std::string_view english);

// Marks an English text for the catalogue where it waits in a table or is painted later: it
// stays English here, and Tr translates it where it is shown.
constexpr const char* TrNoop(const char* english) { return english; }

// `text` with each "{name}" replaced by its value: a translated sentence keeps its number or
// date where its language puts it. An unknown or unclosed brace is left as it is.
std::string Format(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// A language the game ships: its tag (BCP 47, as PREFS_LANGUAGE stores it) and its own name.
struct ShippedLanguage {
    std::string_view tag;
    std::string_view name;
};
std::span<const ShippedLanguage> ShippedLanguages();

}  // namespace Quarn
