// Translate finds the text a player reads in the chosen language. Every text a player sees is
// written in the code in English, through Tr (or TrN where a number decides the plural, TrC
// where one English word needs two translations), so the catalogues under resources/locale/
// can be extracted from the calls. A text with no translation reads in English.
//
// The language in use is the run's (--lang, for automation), else the player's choice
// (PlayerSettings::Language), else the first of the system's languages the game ships, else
// English. Tr follows a change at once: it compares PlayerSettings::Version and loads the new
// language's catalogue (locale/TAG.mo under the built resources) and sets the default faces
// that draw its script. Texts already on screen are translated again by TextLanguage, which
// reads their English back through SourceOf. Tr, TrN and TrC may be called on any thread (off
// the main thread they use the catalogue in use, without following a change); the rest is
// main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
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

namespace Translate {

// The shipped tag a system's tag reads in: "pt_BR" or "pt" -> "pt-BR", "zh", "zh-Hans" or
// "zh_CN" -> "zh-CN", "de-AT" -> "de"; empty when the game ships no such language.
std::string MatchShipped(std::string_view tag);
// The first shipped language of the system's list, else "en".
std::string SystemLanguage();

// The tag of the language the texts are in now.
std::string LanguageInUse();
// A language for this run alone, above the player's choice (not stored); empty ends it.
// Refused (false, logged) for a tag the game does not ship.
bool SetRunLanguage(std::string_view tag);
// Bumped each time the language in use changes.
uint64_t Version();

// The English a text shown on screen was translated from, in the language in use or the one
// before it; empty when the text is no whole translation (a number, a name, a plural).
std::optional<std::string> SourceOf(std::string_view shown);

// The catalogue file of a language under the built resources: "locale/pt_BR.mo".
std::string CatalogueFile(std::string_view tag);
// The fallback faces that draw a language's script (beside DejaVu), bold first and regular
// second, as files under the built resources: "fonts/NotoSansCJK-ja-Bold.otf".
std::pair<std::string, std::string> ScriptFaces(std::string_view tag);
// Forgets the catalogue loaded, so the next Tr loads again (tests that change the files).
void Reset();

}  // namespace Translate

}  // namespace Quarn
