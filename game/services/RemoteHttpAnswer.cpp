/*
 * Sorts an HTTP response into a finished fetch answer, or into none when the status is 2xx and the
 * caller must read the body itself.
 */
#include "game/services/RemoteHttpAnswer.h"

#include <string>

#include "engine/net/RetryAfter.h"
#include "engine/net/Url.h"

namespace Quarn {

std::optional<RemoteFetchAnswer> NonSuccessAnswer(const engine::HttpResponse& response, std::string_view address,
                                                  std::chrono::system_clock::time_point now) {
    // Failure reasons carry this redacted form of the address, not the address as given.
    const std::string where = engine::Url::Redacted(address);
    if (!response.answered()) return RemoteFetchAnswer::Failure(response.error + " (" + where + ")");
    if (response.status >= 200 && response.status < 300) return std::nullopt;
    RemoteFetchAnswer answer;
    if (response.status == 304) {
        answer.kind = RemoteFetchAnswer::Kind::NotModified;
        return answer;
    }
    if (response.status == 429) {
        answer.kind = RemoteFetchAnswer::Kind::Throttled;
        // Without the header the answer is still Throttled, but throttledUntil stays empty, so
        // callers must check it.
        if (const std::string* retryAfter = response.Header("retry-after"))
            answer.throttledUntil = engine::RetryAfterTime(*retryAfter, now);
        return answer;
    }
    return RemoteFetchAnswer::Failure("HTTP " + std::to_string(response.status) + " from " + where);
}

}  // namespace Quarn
