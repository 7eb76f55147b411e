// Secrets makes the service's random identifiers and tokens from the operating system's random
// source (getrandom(2), which blocks only until the kernel's pool is first seeded) and hashes a
// token with SHA-256 (OpenSSL's libcrypto) so that only the hash is ever stored. Plain functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quarn::Server {

// `bytes` random bytes as 2 * bytes lower-case hex digits.
std::string RandomHex(size_t bytes);
// SHA-256 of the text, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view text);
// Whether the text is exactly `digits` lower-case hex digits.
bool IsLowerHex(std::string_view text, size_t digits);
// A uniformly drawn number in [0, bound).
uint32_t RandomBelow(uint32_t bound);

}  // namespace Quarn::Server
