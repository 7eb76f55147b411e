// ServerLog writes the service's log lines to stderr, one whole line at a time from any thread,
// with the UTC time and the level. Nothing secret is ever passed to it: not the database
// connection string, not a token, not a request body.
#pragma once

#include <string_view>

namespace Quarn::Server {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view message);

}  // namespace Quarn::Server
