#include "engine/io/BoundedJson.h"

#include <exception>

namespace engine::BoundedJson {

namespace {
struct TooDeep {};
}  // namespace

Result Parse(std::string_view text, int maxDepth) {
    Result result;
    auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) throw TooDeep{};
        return true;
    };
    try {
        result.document = nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        result.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const std::exception& e) {
        // Without the text it stopped at: a document may hold keys that must not reach a log.
        result.error = e.what();
        result.error = result.error.substr(0, result.error.find("; last read"));
    }
    return result;
}

}  // namespace engine::BoundedJson
