/*
 * These checks look at header text byte by byte and keep no state, so a result depends on the
 * arguments alone. Where a form has a length limit or quotes around it, that is settled first and
 * the remaining bytes are tested after.
 */
#include "engine/net/HeaderForm.h"

#include <algorithm>
#include <string_view>

namespace engine::HeaderForm {

namespace {

bool IsAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsEntityTag(std::string_view value) {
    if (value.size() > kMaxEntityTag) return false;
    if (value.substr(0, 2) == "W/") value.remove_prefix(2);
    // The size test comes first because a lone quote is both front and back: it has size 1 and
    // must fail, while two quotes pass with an empty opaque part.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
    const std::string_view opaque = value.substr(1, value.size() - 2);
    return std::all_of(opaque.begin(), opaque.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == 0x21 || (c >= 0x23 && c <= 0x7E) || c >= 0x80;
    });
}

bool IsToken68(std::string_view value, size_t maxLength) {
    if (value.empty() || value.size() > maxLength) return false;
    const size_t last = value.find_last_not_of('=');  // '=' only as padding at the end
    // A value of '=' alone, such as "==", ends here: npos + 1 would wrap to 0 and leave an empty
    // body, which all_of accepts.
    if (last == std::string_view::npos) return false;
    // For "abc==" last is 2 and the body is "abc"; for "a=b" last is also 2, but the '=' stays
    // inside the body and fails below.
    const std::string_view body = value.substr(0, last + 1);
    return std::all_of(body.begin(), body.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/';
    });
}

bool IsFieldName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsAlnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(ch) != std::string_view::npos;
    });
}

bool IsFieldValue(std::string_view value) {
    // An empty value passes, since none_of over nothing is true, and so do bytes from 0x80 up.
    return std::none_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t') || c == 0x7F;
    });
}

}  // namespace engine::HeaderForm
