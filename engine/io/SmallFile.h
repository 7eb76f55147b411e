// SmallFile reads and writes the small documents the services keep (settings, stored remote
// values, the upload queue): a read refuses a file past its size limit instead of loading it,
// and a write goes through a temporary file and a rename, so a crash leaves the old document
// or the new one, never half of one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::SmallFile {

struct ReadResult {
    std::optional<std::string> text;  // none: missing, unreadable or too large
    std::string error;                // why not; empty for a missing file
    bool missing = false;
};

ReadResult Read(const std::filesystem::path& path, size_t maxBytes);
// Returns why it could not, or the empty text.
std::string WriteAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace engine::SmallFile
