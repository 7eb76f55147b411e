/*
 * Flattens a JSON object into key and text pairs, checking its bounds on the way. Parse handles
 * raw text and hands the parsed document to FromObject, and both report failure through
 * Result::error instead of throwing.
 */
#include "game/services/RemoteValuesDocument.h"

#include "game/foundation/JsonDocument.h"

namespace Quarn::RemoteValuesDocument {

using nlohmann::json;

Result FromObject(const json& object) {
    Result result;
    if (!object.is_object()) {
        result.error = "the document is not a JSON object";
        return result;
    }
    if (object.size() > kMaxKeys) {
        result.error = "the document has more than " + std::to_string(kMaxKeys) + " keys";
        return result;
    }
    for (const auto& item : object.items()) {
        if (item.key().size() > kMaxKeyLength) {
            result.error = "a key is longer than " + std::to_string(kMaxKeyLength) + " characters";
            // Keys read before the overlong one are dropped, so an error never comes with part of
            // the values.
            result.values.clear();
            return result;
        }
        const json& value = item.value();
        if (value.is_null()) continue;
        // Strings bypass dump, which would add quotes; [4, 5] becomes [4,5]. The replace handler
        // keeps dump from throwing on invalid UTF-8.
        if (value.is_string())
            result.values[item.key()] = value.get<std::string>();
        else if (value.is_boolean())
            result.values[item.key()] = value.get<bool>() ? "true" : "false";
        else
            result.values[item.key()] = value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return result;
}

Result Parse(std::string_view text) {
    std::string error;
    const json document = JsonDocument::Parse(text, &error, JsonDocument::kMaxBytes, kMaxDepth);
    if (document.is_discarded()) {
        Result result;
        result.error = "the document is not JSON: " + error;
        return result;
    }
    return FromObject(document);
}

}  // namespace Quarn::RemoteValuesDocument
