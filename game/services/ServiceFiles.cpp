/*
 * Reads and writes small JSON documents and converts the times kept in them. Failures are logged
 * or reported under the caller's label and never returned in detail: a reader sees no document or
 * the epoch, and a writer sees nothing.
 */
#include "game/services/ServiceFiles.h"

#include <limits>
#include <utility>

#include "engine/core/UtcTime.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/io/SmallFile.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"

namespace Quarn::ServiceFiles {

std::optional<nlohmann::json> Read(const std::filesystem::path& path, size_t maxBytes, int maxDepth,
                                   const std::string& label) {
    engine::SmallFile::ReadResult read = engine::SmallFile::Read(path, maxBytes);
    if (!read.text) {
        if (!read.missing) Logger::e(label + ": ignored: " + read.error);
        return std::nullopt;
    }
    std::string error;
    // The same byte limit bounds both the file read and the parse.
    nlohmann::json document = JsonDocument::Parse(*read.text, &error, maxBytes, maxDepth);
    if (document.is_discarded()) {
        Logger::e(label + ": ignored " + path.string() + ": " + error);
        return std::nullopt;
    }
    return document;
}

void Write(engine::BackgroundWorker* worker, const std::filesystem::path& path, std::string text, std::string label) {
    // The task owns its path, text and label because it may run after Write has returned.
    auto write = [path, text = std::move(text), label = std::move(label), worker] {
        std::string error = engine::SmallFile::WriteAtomically(path, text);
        if (error.empty()) return;
        // On the worker the error goes through ReportError; without one the caller's thread logs
        // it directly.
        if (worker)
            worker->ReportError(label + ": " + error);
        else
            Logger::e(label + ": " + error);
    };
    if (worker)
        worker->Post(std::move(write));
    else
        write();
}

std::chrono::system_clock::time_point StoredTime(const nlohmann::json& document, const char* key,
                                                 const std::string& label) {
    auto it = document.find(key);
    if (it == document.end()) return {};
    std::optional<std::chrono::system_clock::time_point> time;
    if (it->is_number_unsigned()) {
        // The parser keeps non-negative integers as unsigned, so ordinary times come this way. The
        // check stops a value above the int64 maximum from wrapping to a negative time.
        if (it->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max()))
            time = engine::TimeFromUnixMillis(int64_t(it->get<uint64_t>()));
    } else if (it->is_number_integer()) {
        time = engine::TimeFromUnixMillis(it->get<int64_t>());
    }
    if (!time) Logger::e(label + ": stored " + key + " " + it->dump() + " is out of range; read as none");
    return time.value_or(std::chrono::system_clock::time_point{});
}

int64_t StoredMillis(std::chrono::system_clock::time_point time) {
    // Fractions of a millisecond are cut toward zero, so 1.9996 s is stored as 1999, and the epoch
    // as 0.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace Quarn::ServiceFiles
