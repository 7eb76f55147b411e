// Url holds the few address rules the services share: which addresses the game may reach
// (secure pages, files, and plain http only on this machine), how an address is written in a
// log line (without its query, where keys and secrets travel), and percent-encoding.
#pragma once

#include <string>
#include <string_view>

namespace engine::Url {

// "https://host/..." with a host; "file:///absolute/path"; "http://" only to 127.0.0.1,
// localhost or [::1] (a local test server), with or without a port.
bool IsReachable(std::string_view url);
// "https://" with a host, for pages opened in a browser.
bool IsSecureWeb(std::string_view url);
bool IsFile(std::string_view url);
// The address without its query and fragment, for logs.
std::string Redacted(std::string_view url);
// RFC 3986 unreserved characters stay; every other byte becomes %XX.
std::string Encode(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace engine::Url
