/*
 * Parses and prints floating-point numbers with the C library while reporting results the way
 * <charconv> does. Parse turns away or cuts short text that strtod would read differently, then
 * translates its end pointer and errno. Format relies on Parse to test whether a printed text
 * reads back as the same value.
 */
#include "engine/core/CharConv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// strtod accepts more than from_chars: leading space and '+' are refused.
bool RefusedStart(const char* first, const char* last) {
    return first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' || *first == '+';
}

// strtod reads "0x1p3" as hexadecimal; from_chars reads its "0" and stops.
bool HexStart(const char* first, const char* last) {
    const char* p = first + (first != last && *first == '-' ? 1 : 0);
    return last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    if (RefusedStart(first, last)) return {first, std::errc::invalid_argument};
    if (HexStart(first, last)) {
        // Only the "0" is consumed: "0x1p3" gives 0 and a pointer at the 'x', "-0x1p3" gives -0
        // after two characters.
        value = *first == '-' ? -T(0) : T(0);
        return {first + (*first == '-' ? 2 : 1), std::errc()};
    }
    // The input range need not end in a null character, which strtod and strtof require, so they
    // read a copy.
    char text[128];
    const size_t length = std::min(size_t(last - first), sizeof text - 1);
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    // The C library sets errno on a range error but does not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    // strtof rounds once, straight to float; going through double could round twice.
    const T parsed = std::is_same_v<T, float> ? T(std::strtof(text, &end)) : T(std::strtod(text, &end));
    if (end == text) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text);
    // strtod says ERANGE for a subnormal result too; from_chars only past the range (to zero
    // or infinity).
    if (errno == ERANGE && (parsed == T(0) || std::isinf(parsed))) return {ptr, std::errc::result_out_of_range};
    // Written only on success; the error returns leave the caller's value as it was.
    value = parsed;
    return {ptr, std::errc()};
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value) {
    char text[64];
    int length = 0;
    // The fewest digits that read back as the same value.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        T back{};
        // 0.25 prints as "0.2" with one digit, which reads back differently, so the loop goes on
        // to "0.25". NaN equals nothing, so it runs through all the digit counts.
        if (Parse(text, text + length, back).ec == std::errc() && back == value) break;
    }
    if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
    // No terminating null is written; the returned pointer marks the end.
    std::memcpy(first, text, size_t(length));
    return {first + length, std::errc()};
}

}  // namespace

std::from_chars_result RealFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result RealFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::to_chars_result RealToChars(char* first, char* last, double value) { return Format(first, last, value); }
std::to_chars_result RealToChars(char* first, char* last, float value) { return Format(first, last, value); }

}  // namespace engine
