// BoundedJson parses a JSON document from outside the game (settings, a remote answer, a stored
// queue) with a limit on its nesting, so a hostile document cannot exhaust the stack. Size is
// bounded by whoever read the text.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine::BoundedJson {

struct Result {
    std::optional<nlohmann::json> document;
    std::string error;  // why not, when there is no document
};

Result Parse(std::string_view text, int maxDepth);

}  // namespace engine::BoundedJson
