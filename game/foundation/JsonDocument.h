// JsonDocument is how the game reads a JSON document that comes from outside its code: a saved
// board or tray, a remote block-group or road-map text, a shipped resource. Any of them may be
// damaged or hostile, so a text is accepted only up to kMaxBytes and kMaxDepth levels of
// nesting; a deeper document would overflow the stack of whatever walks it recursively later
// (writing it back out does). A number of such a document becomes an integer only through
// ToInt32, which refuses what does not fit instead of converting it out of range. The reason a
// parse fails never quotes the document (it may hold keys that must not reach a log).
//
// Plain functions without state; callers log the reason and fall back as for any bad document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Quarn {

class JsonDocument {
public:
    JsonDocument() = delete;

    static constexpr std::size_t kMaxBytes = std::size_t(1) << 20;
    static constexpr int kMaxDepth = 64;

    // The document in `text`; a discarded value when the text is not JSON, is longer than
    // kMaxBytes or nests arrays and objects deeper than kMaxDepth. `error`, when given, then
    // says why.
    static nlohmann::json Parse(std::string_view text, std::string* error = nullptr);
    static nlohmann::ordered_json ParseOrdered(std::string_view text, std::string* error = nullptr);
    // The same with bounds of the caller's own (a settings file is smaller and flatter, a
    // service's stored state may be larger).
    static nlohmann::json Parse(std::string_view text, std::string* error, std::size_t maxBytes, int maxDepth);

    // The integer a number holds, a fraction truncated toward zero; none for a value that is no
    // number or whose integer lies outside int32.
    static std::optional<int32_t> ToInt32(const nlohmann::json& value);
    static std::optional<int32_t> ToInt32(const nlohmann::ordered_json& value);
};

}  // namespace Quarn
