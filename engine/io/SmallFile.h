// SmallFile reads and writes the small documents the services keep (settings, stored remote
// values, the upload queue): a read refuses a file past its size limit instead of loading it,
// and a write goes through a temporary file and a rename, so a crash leaves the old document
// or the new one, never half of one. The new file is synced before the rename and its folder
// after, so a power cut cannot leave an empty file where the old document stood.
//
// Only regular files are read: a FIFO, a device or a folder under a document's name is an
// error at once, never a wait.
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
    bool tooLarge = false;  // it is there and readable, but past the limit
};

ReadResult Read(const std::filesystem::path& path, size_t maxBytes);
// The first `maxBytes` bytes of a file of any size (a report of which only the head matters).
ReadResult ReadHead(const std::filesystem::path& path, size_t maxBytes);
// Opens `path` for reading when it is a regular file, without blocking on anything else: the
// descriptor, or -1 with `result` saying why (missing, or the error).
int OpenRegularForReading(const std::filesystem::path& path, ReadResult& result);
// Returns why it could not, or the empty text.
std::string WriteAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace engine::SmallFile
