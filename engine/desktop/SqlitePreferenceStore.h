// SqlitePreferenceStore is the desktop preference store: one SQLite database file (the app passes
// <data dir>/prefs.db). Every value is read into memory when the store opens; writes change only
// the memory view and are written to the file by Flush, all in one transaction, so the file always
// holds the state of some flush. A file SQLite cannot read (not a database, failed integrity check,
// foreign schema) is renamed aside with an error in the log and the store starts empty: player data
// is never overwritten or deleted. A file that can be read but not written (a read-only folder or
// file, a full disk) is read without writing a byte, the store plays on in memory and says so
// once in the log. When no file can be used at all the store still works, in memory only, and
// each Flush reports the failure. The app owns the store; closing it does not flush.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/prefs/ForwardingPreferenceStore.h"

struct sqlite3;

namespace engine {

class SqlitePreferenceStore final : public ForwardingPreferenceStore {
public:
    // Opens or creates the file, creating missing parent directories.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Writes the changes since the last successful flush in one transaction. On failure the
    // error is logged and the changes stay pending for the next call.
    bool Flush() override;

    // Whether a database file backs the store (false: memory only, flushes fail).
    bool isOpen() const { return db_ != nullptr; }
    // Whether the values came from a file that cannot be written: flushes fail without a word
    // after the one error at open, and the file is left as it was.
    bool isReadOnly() const { return readOnly_; }
    const std::filesystem::path& file() const { return file_; }
    // Where an unreadable file was moved at open; empty when none was.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    bool hasPendingChanges() const { return clearOnFlush_ || !dirty_.empty(); }

private:
    // ReadOnly: the values are loaded, but the file takes no writes.
    enum class OpenStatus { Ok, ReadOnly, Unreadable, Failed };
    struct OpenResult {
        OpenStatus status;
        std::string reason;
        int code = 0;  // SQLite's result code, when it said why
    };

    void Open();
    OpenResult TryOpen();
    // Moves an unreadable file aside, saying so; false when it could not be moved.
    bool StartAfresh(const OpenResult& unreadable);
    // Closes the connection unless the open succeeded, and says what the store goes on with.
    void Settle(const OpenResult& result);
    // Loads the file when it cannot be opened for writing, without writing to it or beside it.
    OpenResult ReadWithoutWriting();
    OpenResult Connect(const std::string& name, int flags);
    // Opens with the flags and checks integrity and schema; isEmpty tells a brand-new file.
    OpenResult OpenChecked(int flags, bool& isEmpty);
    OpenResult Inspect(bool& isEmpty);
    // The last SQLite error as an open result.
    OpenResult Failure() const;
    OpenResult CheckSchema(bool& isEmpty);
    OpenResult LoadAll();
    bool MoveAside();
    void Close();
    void Put(const std::string& key, PreferenceValue value) override;
    // Writes the pending changes in one transaction; on failure, SQLite's reason.
    std::optional<std::string> WriteChanges();
    bool Exec(const char* sql);

    std::filesystem::path file_;
    std::filesystem::path movedAsideTo_;
    sqlite3* db_ = nullptr;
    // Keys changed or deleted since the last flush; a deleted key is simply absent from values_.
    std::set<std::string> dirty_;
    // DeleteAll since the last flush: the file's table is emptied before the dirty keys are written.
    bool clearOnFlush_ = false;
    bool readOnly_ = false;
};

}  // namespace engine
