/*
 * Reads and writes small JSON files for the services, logging faults under the caller's label
 * instead of passing them on. Reads happen on the calling thread; writes are posted to the worker
 * when one is given.
 */
#include "game/services/ServiceFiles.h"

#include <utility>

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
    // `maxBytes` bounds both the file read and the parse.
    nlohmann::json document = JsonDocument::Parse(*read.text, &error, maxBytes, maxDepth);
    if (document.is_discarded()) {
        Logger::e(label + ": ignored " + path.string() + ": " + error);
        return std::nullopt;
    }
    return document;
}

void Write(engine::BackgroundWorker* worker, const std::filesystem::path& path, std::string text, std::string label) {
    // The job owns copies of the path, text and label, since it may run after Write has returned.
    auto write = [path, text = std::move(text), label = std::move(label), worker] {
        std::string error = engine::SmallFile::WriteAtomically(path, text);
        if (error.empty()) return;
        // On the worker, errors go through its ReportError; the logger is called directly only
        // when writing on the caller's thread.
        if (worker) worker->ReportError(label + ": " + error);
        else Logger::e(label + ": " + error);
    };
    if (worker) worker->Post(std::move(write));
    else write();
}

}  // namespace Quarn::ServiceFiles
