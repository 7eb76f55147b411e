/*
 * Finds a response header by linear scan, returning a pointer into the response's own list.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/Url.h"

namespace engine {

const std::string* HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (Url::EqualsIgnoringCase(key, name)) return &value;
    return nullptr;
}

}  // namespace engine
