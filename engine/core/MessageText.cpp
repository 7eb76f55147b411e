/*
 * Shortens a word for quoting in a message, cutting only between UTF-8 characters.
 */
#include "engine/core/MessageText.h"

namespace engine {

namespace {
constexpr size_t kMessageWordBytes = 40;
}

std::string ShortForMessage(std::string_view word) {
    if (word.size() <= kMessageWordBytes) return std::string(word);
    size_t cut = kMessageWordBytes;
    // Not inside a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    // With the dots, at most 43 bytes come back.
    return std::string(word.substr(0, cut)) + "...";
}

}  // namespace engine
