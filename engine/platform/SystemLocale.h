// SystemLocale tells the services what the player's system says about them: the language the
// player reads (as a BCP 47 tag, "pt-BR") and the time zone the device keeps (an IANA name,
// "America/Sao_Paulo"). On the desktop they come from the POSIX locale variables (LC_ALL,
// LC_MESSAGES, LANG) and from TZ or /etc/timezone or the /etc/localtime link; in the browser
// from navigator.language and Intl's resolved time zone. Both are outside input: a value not
// of its form is not used.
//
// Plain functions, read when asked (the environment of a test may change them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::SystemLocale {

// The player's language; "en-US" when the system names none (the "C" or "POSIX" locale).
std::string LanguageTag();
// The languages the player reads, most wanted first, at most kMaxPreferred: on the desktop
// gettext's order (the LANGUAGE colon list, then LC_ALL, LC_MESSAGES or LANG; LANGUAGE is
// ignored when that locale is "C" or "POSIX"), in the browser navigator.languages. Only tags
// of their form are kept; empty when the system names none.
std::vector<std::string> PreferredLanguageTags();
constexpr size_t kMaxPreferred = 16;
// The time zone's IANA name; empty when the system names none this game can check.
std::string TimeZone();

// "pt_BR.UTF-8@euro" -> "pt-BR"; "de" -> "de"; empty for "C", "POSIX" or what is no locale.
std::string LanguageTagFromPosix(std::string_view locale);
// A language of 2 or 3 letters, then subtags of 1 to 8 letters or digits, split by '-'.
bool IsLanguageTag(std::string_view tag);
// "Europe/Berlin", "UTC", "America/Argentina/Buenos_Aires": parts of letters, digits, '_',
// '-' and '+' split by '/', the first starting with a letter, at most 64 characters.
bool IsTimeZoneName(std::string_view name);

}  // namespace engine::SystemLocale
