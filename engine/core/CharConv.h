// CharConv reads and writes numbers as std::from_chars and std::to_chars do (no locale, no
// leading space or '+', the shortest text that reads back as the same value), for integers and
// floating point alike. The browser toolchain's library has the integer forms only; there the
// floating-point ones are made from strtod and snprintf with the same contract.
#pragma once

#include <charconv>
#include <type_traits>

namespace engine {

// The strtod and snprintf forms, built everywhere so they can be checked against the library's.
std::from_chars_result RealFromChars(const char* first, const char* last, double& value);
std::from_chars_result RealFromChars(const char* first, const char* last, float& value);
std::to_chars_result RealToChars(char* first, char* last, double value);
std::to_chars_result RealToChars(char* first, char* last, float value);

#if defined(__cpp_lib_to_chars)
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
#else
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return RealFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>)
        return RealToChars(first, last, value);
    else
        return std::to_chars(first, last, value);
}
#endif

}  // namespace engine
