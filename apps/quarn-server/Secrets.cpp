/*
 * Draws random bytes from the kernel and encodes them, or a SHA-256 digest, through one shared hex
 * routine; the same byte source feeds the bounded draw. No state is kept between calls, and a
 * failing source or digest throws std::runtime_error instead of returning partial output.
 */
#include "Secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Quarn::Server {

namespace {

void Fill(unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        // getrandom may hand back fewer bytes than asked or be interrupted by a signal, so the
        // loop resumes at done until the buffer is full.
        const ssize_t n = getrandom(out + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("getrandom failed");
        }
        done += size_t(n);
    }
}

std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    Fill(raw.data(), raw.size());
    return Hex(raw.data(), raw.size());
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

bool IsLowerHex(std::string_view text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The bound must not be 0. For 10 the limit is 4294967290, so the last six 32-bit values are
// redrawn and each remainder is equally likely.
uint32_t RandomBelow(uint32_t bound) {
    // Rejection keeps the draw uniform when 2^32 is not a multiple of the bound.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        uint32_t n = 0;
        Fill(reinterpret_cast<unsigned char*>(&n), sizeof n);
        if (n < limit) return n % bound;
    }
}

}  // namespace Quarn::Server
