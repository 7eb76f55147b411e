// ServiceFiles are the small documents the services keep in the data directory (stored remote
// values, the Firebase installation, the upload queue): read once at start-up, bounded in size
// and nesting; written whole through a temporary file, on the background worker when there is
// one. A fault is logged under the owner's label and otherwise ignored: the game goes on
// without the document.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class BackgroundWorker;
}

namespace Quarn::ServiceFiles {

// The document, or none when it is missing (silently) or unreadable or not JSON (logged).
std::optional<nlohmann::json> Read(const std::filesystem::path& path, size_t maxBytes, int maxDepth,
                                   const std::string& label);
// `worker` null: written now, on the caller's thread.
void Write(engine::BackgroundWorker* worker, const std::filesystem::path& path, std::string text, std::string label);

// The moment `document[key]` holds in milliseconds since the epoch; the epoch itself (which the
// files write for "none") when it is absent. A value that is no integer the clock can hold
// (about 1678 to 2262) is logged under `label` as out of range and reads as the epoch too.
std::chrono::system_clock::time_point StoredTime(const nlohmann::json& document, const char* key,
                                                 const std::string& label);
// The moment as those files write it.
int64_t StoredMillis(std::chrono::system_clock::time_point time);

}  // namespace Quarn::ServiceFiles
