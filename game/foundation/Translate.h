// Translate finds the text a player reads in the chosen language. Every text a player sees is
// written in the code in English, through Tr (or TrN where a number decides the plural), so the
// catalogues under resources/locale/ can be extracted from the calls.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Quarn {

// The player's text for an English text.
std::string Tr(std::string_view english);
// The plural form for `n` of an English singular/plural pair.
std::string TrN(std::string_view singular, std::string_view plural, long n);

// A language the game ships: its tag (BCP 47, as PREFS_LANGUAGE stores it) and its own name.
struct ShippedLanguage {
    std::string_view tag;
    std::string_view name;
};
std::span<const ShippedLanguage> ShippedLanguages();

}  // namespace Quarn
