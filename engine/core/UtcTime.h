// UtcTime writes a moment as the logs and records write it: ISO 8601 in UTC,
// "2024-05-01T13:45:07Z", or with milliseconds, "2024-05-01T13:45:07.250Z".
#pragma once

#include <chrono>
#include <string>

namespace engine {

std::string UtcTimeText(std::chrono::system_clock::time_point time, bool withMillis = false);

}  // namespace engine
