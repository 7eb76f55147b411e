// HeaderForm holds the forms of the few header values the services get from a server and send
// back: an entity tag (an ETag, sent back in If-None-Match) and a token68 credential (a token
// sent in Authorization), as HTTP defines them (RFC 9110, 8.8.3 and 11.2), and the rule every
// header a request carries must keep: no CR, LF or other control byte, which would end the
// header and start one of the sender's choosing.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::HeaderForm {

// The longest entity tag kept; a real one is a hash or a version, far shorter.
inline constexpr size_t kMaxEntityTag = 256;

// "xyzzy" or W/"xyzzy": printable ASCII (or bytes past 0x7F) but '"' between the quotes.
bool IsEntityTag(std::string_view value);
// One or more of letters, digits, '-', '.', '_', '~', '+', '/', then any '=', at most `maxLength`.
bool IsToken68(std::string_view value, size_t maxLength);
// A header name (letters, digits and !#$%&'*+-.^_`|~) and a value without control bytes but tab.
bool IsFieldName(std::string_view name);
bool IsFieldValue(std::string_view value);

}  // namespace engine::HeaderForm
