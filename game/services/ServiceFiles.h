// ServiceFiles are the small documents the services keep in the data directory (stored remote
// values, the Firebase installation, the upload queue): read once at start-up, bounded in size
// and nesting; written whole through a temporary file, on the background worker when there is
// one. A fault is logged under the owner's label and otherwise ignored: the game goes on
// without the document.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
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

}  // namespace Quarn::ServiceFiles
