/*
 * Bounded parsing and integer narrowing, written once as templates so that sorted and
 * insertion-ordered documents behave alike. A text passes a length check, then a parse whose
 * callback watches the nesting; a failure leaves through Discarded as a discarded value with an
 * optional reason. Int32Of later turns a number from such a document into an int32 or into
 * nothing.
 */
#include "game/foundation/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Quarn {

namespace {

template <class Json>
Json Discarded(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return Json(Json::value_t::discarded);
}

template <class Json>
Json ParseBounded(std::string_view text, std::string* error, std::size_t maxBytes = JsonDocument::kMaxBytes,
                  int maxDepth = JsonDocument::kMaxDepth) {
    // Checked before the parser runs, so an oversized text costs no parsing; a text of exactly
    // maxBytes still passes.
    if (text.size() > maxBytes)
        return Discarded<Json>(error, "the document is longer than " + std::to_string(maxBytes) + " bytes");
    // The parser itself keeps its nesting on the heap; everything past the bound is dropped as
    // it is read, so the rest of the text costs no memory.
    bool tooDeep = false;
    const typename Json::parser_callback_t bound = [&tooDeep, maxDepth](int depth, typename Json::parse_event_t event,
                                                                        Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // depth counts the containers already open, 0 for the outermost. With maxDepth 64 the 64th
        // level arrives with depth 63 and passes; the 65th arrives with 64 and trips the flag.
        if (opens && depth >= maxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        Json document = Json::parse(text, bound);
        // Dropped containers raise no parse error, so the flag has to be checked even after a
        // normal return.
        if (tooDeep)
            return Discarded<Json>(error, "the document nests deeper than " + std::to_string(maxDepth) + " levels");
        return document;
    } catch (const typename Json::exception& e) {
        // Without the text it stopped at.
        std::string reason = e.what();
        // When the marker is absent, find gives npos and the whole reason is kept.
        return Discarded<Json>(error, reason.substr(0, reason.find("; last read")));
    }
}

template <class Json>
std::optional<int32_t> Int32Of(const Json& value) {
    using Limits = std::numeric_limits<int32_t>;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and a huge
    // one read as int64_t would turn negative.
    if (value.is_number_unsigned()) {
        const auto u = value.template get<uint64_t>();
        if (u > uint64_t(Limits::max())) return std::nullopt;
        return int32_t(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.template get<int64_t>();
        if (i < Limits::min() || i > Limits::max()) return std::nullopt;
        return int32_t(i);
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.template get<double>());
        // The range is tested before the cast, since converting an out-of-range double is
        // undefined. 2147483647.9 truncates to 2147483647 and passes; 2147483648.0 gives none.
        if (!(d >= double(Limits::min()) && d <= double(Limits::max()))) return std::nullopt;  // NaN too
        return int32_t(d);
    }
    return std::nullopt;
}

}  // namespace

nlohmann::json JsonDocument::Parse(std::string_view text, std::string* error) {
    return ParseBounded<nlohmann::json>(text, error);
}

nlohmann::json JsonDocument::Parse(std::string_view text, std::string* error, std::size_t maxBytes, int maxDepth) {
    return ParseBounded<nlohmann::json>(text, error, maxBytes, maxDepth);
}

nlohmann::ordered_json JsonDocument::ParseOrdered(std::string_view text, std::string* error) {
    return ParseBounded<nlohmann::ordered_json>(text, error);
}

std::optional<int32_t> JsonDocument::ToInt32(const nlohmann::json& value) { return Int32Of(value); }

std::optional<int32_t> JsonDocument::ToInt32(const nlohmann::ordered_json& value) { return Int32Of(value); }

}  // namespace Quarn
