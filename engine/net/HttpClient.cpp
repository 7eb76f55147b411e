/*
 * Checks a request's headers before sending and looks one up in an answer, both by walking the
 * list in order and stopping at the first hit.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/HeaderForm.h"
#include "engine/net/Url.h"

namespace engine {

std::string HttpRequest::Refusal() const {
    for (const auto& [name, value] : headers) {
        // The value is not quoted: it may be a credential.
        if (!HeaderForm::IsFieldName(name)) return "a header name that is none";
        // The name has passed the check above, so quoting it puts no control byte into the
        // message.
        if (!HeaderForm::IsFieldValue(value)) return "the header " + name + " holds a control character";
    }
    return {};
}

const std::string* HttpResponse::Header(std::string_view name) const {
    // The returned pointer leads into `headers`, so it holds only while that vector lives
    // unchanged.
    for (const auto& [key, value] : headers)
        if (Url::EqualsIgnoringCase(key, name)) return &value;
    return nullptr;
}

}  // namespace engine
