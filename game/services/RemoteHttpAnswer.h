// RemoteHttpAnswer reads what every HTTP remote-configuration source reads the same way: no
// answer, 304 (the values still hold), 429 (throttled until Retry-After says) and any other
// status outside 2xx. A 2xx answer is left to the source, whose body it is.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "game/services/RemoteConfigSource.h"

namespace Quarn {

// The answer for anything but a 2xx response; none for a 2xx one.
std::optional<RemoteFetchAnswer> NonSuccessAnswer(const engine::HttpResponse& response, std::string_view address,
                                                  std::chrono::system_clock::time_point now);

}  // namespace Quarn
