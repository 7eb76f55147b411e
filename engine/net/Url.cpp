/*
 * Judges and rewrites addresses as plain text, without any network access. The tests for web and
 * file addresses refuse control bytes and spaces, match the scheme in any letter case, then look
 * at what follows it. IsReachable joins them and lets plain http through just when
 * IsLoopbackAuthority accepts the host. Redacted and Encode stand apart and do not check that
 * their input is an address.
 */
#include "engine/net/Url.h"

#include <cctype>

namespace engine::Url {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The authority after "scheme://": up to the first '/', '?' or '#'.
std::string_view Authority(std::string_view url, size_t schemeLength) {
    std::string_view rest = url.substr(schemeLength);
    return rest.substr(0, rest.find_first_of("/?#"));
}

bool HasNoControlOrSpace(std::string_view url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool IsLoopbackAuthority(std::string_view authority) {
    // What stands before an '@' is user info, not the host: "localhost@other" leads to the host
    // "other".
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    if (host.starts_with("[::1]")) {
        host.remove_prefix(5);
    } else {
        size_t colon = host.find(':');
        // Without a colon, find gives npos and substr takes the whole authority as the name.
        std::string_view name = host.substr(0, colon);
        if (name != "127.0.0.1" && !EqualsIgnoringCase(name, "localhost")) return false;
        host.remove_prefix(name.size());
    }
    if (host.empty()) return true;
    // What is left must be a port, ':' and one to five digits, hence a size of 2 to 6:
    // "localhost:8080" leaves ":8080", size 5.
    if (host.front() != ':' || host.size() == 1 || host.size() > 6) return false;
    for (char c : host.substr(1))
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, so bytes from 0x80 up must pass
    // through unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsSecureWeb(std::string_view url) {
    return HasNoControlOrSpace(url) && StartsWith(url, "https://") && !Authority(url, 8).empty();
}

bool IsFile(std::string_view url) { return HasNoControlOrSpace(url) && StartsWith(url, "file:///") && url.size() > 8; }

bool IsReachable(std::string_view url) {
    if (IsSecureWeb(url) || IsFile(url)) return true;
    return HasNoControlOrSpace(url) && StartsWith(url, "http://") && IsLoopbackAuthority(Authority(url, 7));
}

// With neither mark present, find_first_of gives npos and substr keeps the whole address.
std::string Redacted(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            // The high four bits pick the first digit and the low four the second: '/' is 0x2F and
            // becomes %2F.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace engine::Url
