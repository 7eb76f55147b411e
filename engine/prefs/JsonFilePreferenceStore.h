// JsonFilePreferenceStore keeps preferences in one small JSON file: the store of the browser
// build, whose file system is the page's (IndexedDB behind it), where SQLite is not available.
// Every value is read when the store opens; writes change the memory view, and Flush writes
// the whole document to "<file>.tmp", syncs it and renames it over the file, so the file always
// holds the state of some flush. After each flush that wrote, the `flushed` hook runs (the
// browser app copies the file system out to IndexedDB there).
//
// The file is read only up to kMaxBytes, and every entry is checked: a key up to kMaxKeyBytes,
// an integer within int32, a finite float, a text. A file that is not such a document is
// renamed aside (the first free of "<file>.bad", "<file>.bad-2", ...) with an error in the log
// and the store starts empty, so player data is never overwritten; single bad entries are
// dropped with the same error. A file that is there but cannot be read (no permission, an I/O
// error, not a regular file) is no proof of anything: it is left in place, the store plays on
// in memory and no flush writes over it.
//
// The document never outgrows kMaxBytes: a value that would take it past (or a key the file
// cannot hold) is refused with an error in the log and the key keeps what it held, so one
// oversized value never stops the rest from being saved.
//
// Document: {"generation": N, "ints": {k: n}, "floats": {k: x}, "texts": {k: "..."}}; the
// generation counts the flushes that wrote. The app owns the store. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/prefs/ForwardingPreferenceStore.h"

namespace engine {

class JsonFilePreferenceStore final : public ForwardingPreferenceStore {
public:
    static constexpr size_t kMaxBytes = size_t(1) << 20;
    static constexpr size_t kMaxKeyBytes = 256;

    // The document just written, for whoever mirrors it.
    using FlushedHook = std::function<void(const std::string& document)>;

    // Reads the file if there is one; creates missing parent directories on the first flush.
    explicit JsonFilePreferenceStore(std::filesystem::path file, FlushedHook flushed = nullptr);

    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Writes the document when anything changed since the last successful flush; on failure
    // the error is logged and the changes stay pending for the next call.
    bool Flush() override;

    uint64_t generation() const { return generation_; }
    const std::filesystem::path& file() const { return file_; }
    // Whether the file could not be read and is left alone: flushes fail without writing.
    bool isMemoryOnly() const { return memoryOnly_; }
    // Where a file that was not a preference document was moved at open; empty when none was.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }

private:
    void Put(const std::string& key, PreferenceValue value) override;
    void Load();
    void LoadEntries(const nlohmann::json& document);
    // Moves the unreadable document aside; false when no free name was found or it would not move.
    bool MoveAside(const std::string& why);
    std::string Document() const;
    bool Write(const std::string& document);

    std::filesystem::path file_;
    FlushedHook flushed_;
    std::filesystem::path movedAsideTo_;
    // At least the size of the document Flush would write now.
    size_t documentBytes_;
    uint64_t generation_ = 0;
    bool dirty_ = false;
    bool memoryOnly_ = false;
};

}  // namespace engine
