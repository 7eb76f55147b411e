// RemoteValuesDocument turns a JSON object of remote values into the texts the remote
// configuration service holds: texts stay as they are, booleans become "true" / "false",
// numbers their shortest decimal text, and an array or object (a block-group or road-map
// document written inline) its compact JSON text; a null is a key left undefined. Bounded: at
// most kMaxKeys keys of at most kMaxKeyLength characters, nested at most kMaxDepth deep.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "game/services/RemoteConfigSource.h"

namespace Quarn::RemoteValuesDocument {

inline constexpr size_t kMaxKeys = 1000;
inline constexpr size_t kMaxKeyLength = 256;
inline constexpr int kMaxDepth = 32;

struct Result {
    RemoteValues values;
    std::string error;  // empty when the document was an object of values
};

// A whole document: its text must be one JSON object.
Result Parse(std::string_view text);
// An object already parsed (a part of a larger answer).
Result FromObject(const nlohmann::json& object);

}  // namespace Quarn::RemoteValuesDocument
