/*
 * Reads a remote text as a number or a boolean without ever reporting an error: both readers trim
 * white space first, and text they can't make sense of becomes 0 or false.
 */
#include "game/services/RemoteConfigValue.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/CharConv.h"

namespace Quarn {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Only `text` is folded to lower case, so `word` must already be lower case: "TRUE" matches
// "true".
bool IsWord(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

}  // namespace

double RemoteConfigValue::DoubleValue() const {
    std::string_view text = Trim(text_);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [ptr, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: " +2.5 " gives 2.5, but "12abc" gives 0, and so does an
    // infinity or a NaN.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

bool RemoteConfigValue::BooleanValue() const {
    const std::string_view text = Trim(text_);
    for (std::string_view word : {"1", "true", "t", "yes", "y", "on"})
        if (IsWord(text, word)) return true;
    return false;
}

}  // namespace Quarn
