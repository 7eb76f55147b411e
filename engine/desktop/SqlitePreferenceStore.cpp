#include "engine/desktop/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type on purpose: SQLite then keeps each value in the storage
// class it was bound with (a declared type would turn the text "12" into the integer 12). The type
// column says how to read it back, so a float NaN (stored by SQLite as NULL) survives too.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
    "PRAGMA user_version = 1;";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kIntType = "int", kFloatType = "float", kTextType = "text";
// Short: a flush runs on the main thread, and a failed one is retried by the next.
constexpr int kBusyTimeoutMs = 100;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (!text) return {};
    return {text, size_t(sqlite3_column_bytes(row, column))};
}

// Binds a text that outlives the statement's step, so SQLite need not copy it.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        BindText(statement, 2, kIntType);
        sqlite3_bind_int(statement, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        BindText(statement, 2, kFloatType);
        // Every float is exactly a double, and a double read back narrows to the same float.
        if (*f != *f)
            sqlite3_bind_null(statement, 3);
        else
            sqlite3_bind_double(statement, 3, double(*f));
    } else {
        BindText(statement, 2, kTextType);
        BindText(statement, 3, std::get<std::string>(value));
    }
}

std::optional<PreferenceValue> DecodeValue(sqlite3_stmt* row) {
    const std::string_view type = ColumnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == kIntType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return {};
        return PreferenceValue(int32_t(v));
    }
    if (type == kFloatType && storage == SQLITE_NULL) return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
    if (type == kFloatType && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        return PreferenceValue(float(sqlite3_column_double(row, 2)));
    }
    if (type == kTextType && storage == SQLITE_TEXT) return PreferenceValue(std::string(ColumnText(row, 2)));
    return {};
}

// Failures that say nothing about the file's contents (in use, out of memory or disk, I/O, not
// permitted): such a file is left where it is.
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

// Failures of opening for writing after which the file may still be readable.
bool MayBeReadable(int rc) {
    switch (rc & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Whether the write-ahead log beside the file may hold flushes the file itself lacks.
bool HasLogContent(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(WithSuffix(file, "-wal"), ec);
    if (ec) return ec != std::errc::no_such_file_or_directory;  // when unsure, assume it does
    return size != 0;
}

// The file as an SQLite URI naming it read-only and unchanging: SQLite then reads it with no
// lock, no index file and no log.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?immutable=1";
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The first free name of the form <file>.corrupt-YYYYMMDD-HHMMSS[-n].
fs::path AsideName(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + LocalTimeStamp());
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        std::string suffix = "-";  // appended, not concatenated: GCC 12 warns falsely on "-" + string
        suffix += std::to_string(n);
        candidate = WithSuffix(base, suffix);
    }
    return candidate;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    values_.DeleteKey(key);
    // Marked even when absent from memory: the file may hold a row that could not be read.
    dirty_.insert(key);
}

void SqlitePreferenceStore::DeleteAll() {
    values_.DeleteAll();
    dirty_.clear();
    clearOnFlush_ = true;
}

void SqlitePreferenceStore::Put(const std::string& key, PreferenceValue value) {
    if (values_.Put(key, std::move(value))) dirty_.insert(key);
}

bool SqlitePreferenceStore::Flush() {
    if (!hasPendingChanges()) return true;
    if (readOnly_) return false;  // said at open
    if (!db_) {
        Log::Error("Preferences: no database file is open; changes are kept in memory only");
        return false;
    }
    const std::optional<std::string> failure = WriteChanges();
    if (!failure) {
        dirty_.clear();
        clearOnFlush_ = false;
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    Log::Error("Preferences: saving to " + file_.string() + " failed (" + *failure +
               "); the changes are kept and the next flush tries again");
    return false;
}

std::optional<std::string> SqlitePreferenceStore::WriteChanges() {
    // Read at the failing call: finalizing a statement resets the connection's error.
    auto failure = [this] { return std::optional<std::string>(sqlite3_errmsg(db_)); };
    if (!Exec("BEGIN IMMEDIATE")) return failure();
    if (clearOnFlush_ && !Exec("DELETE FROM prefs")) return failure();
    Statement upsert = Prepare(db_, kUpsert);
    Statement erase = Prepare(db_, kDelete);
    if (!upsert || !erase) return failure();
    for (const std::string& key : dirty_) {
        const PreferenceValue* value = values_.Find(key);
        if (!value && clearOnFlush_) continue;
        sqlite3_stmt* statement = value ? upsert.get() : erase.get();
        sqlite3_reset(statement);
        BindText(statement, 1, key);
        if (value) BindValue(statement, *value);
        if (sqlite3_step(statement) != SQLITE_DONE) return failure();
    }
    if (!Exec("COMMIT")) return failure();
    return std::nullopt;
}

bool SqlitePreferenceStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqlitePreferenceStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) Log::Error("Preferences: cannot create " + file_.parent_path().string() + ": " + ec.message());

    OpenResult result = TryOpen();
    if (result.status == OpenStatus::Unreadable && fs::exists(file_, ec)) {
        if (!StartAfresh(result)) return;
        result = TryOpen();
    }
    if (result.status == OpenStatus::Failed && MayBeReadable(result.code) && fs::exists(file_, ec)) {
        Close();
        values_.DeleteAll();
        if (ReadWithoutWriting().status == OpenStatus::ReadOnly) result.status = OpenStatus::ReadOnly;
    }
    Settle(result);
}

bool SqlitePreferenceStore::StartAfresh(const OpenResult& unreadable) {
    Close();
    values_.DeleteAll();
    if (!MoveAside()) {
        Log::Error("Preferences: " + file_.string() + " cannot be read (" + unreadable.reason +
                   ") and could not be moved aside; preferences are kept in memory only");
        return false;
    }
    Log::Error("Preferences: " + file_.string() + " cannot be read (" + unreadable.reason + "); moved it to " +
               movedAsideTo_.string() + " and started with empty preferences");
    return true;
}

void SqlitePreferenceStore::Settle(const OpenResult& result) {
    if (result.status == OpenStatus::Ok) return;
    Close();
    if (result.status == OpenStatus::ReadOnly) {
        readOnly_ = true;
        Log::Error("Preferences: " + file_.string() + " cannot be written (" + result.reason +
                   "); playing on with its saved values, changes are kept in memory only");
        return;
    }
    values_.DeleteAll();
    Log::Error("Preferences: cannot open " + file_.string() + " (" + result.reason +
               "); preferences are kept in memory only");
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen() {
    std::error_code ec;
    bool isEmpty = false;
    if (fs::exists(file_, ec)) {
        // Judged first through a read-only connection: closing a writable one may checkpoint
        // into the file or delete its write-ahead log, and a file we move aside stays untouched.
        OpenResult inspected = OpenChecked(SQLITE_OPEN_READONLY, isEmpty);
        Close();
        if (inspected.status == OpenStatus::Unreadable) return inspected;
    }
    if (OpenResult checked = OpenChecked(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, isEmpty);
        checked.status != OpenStatus::Ok) {
        return checked;
    }
    // SQLite opens a file it may read but not write read-only.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        OpenResult loaded = isEmpty ? OpenResult{OpenStatus::Ok, {}} : LoadAll();
        if (loaded.status != OpenStatus::Ok) return loaded;
        return {OpenStatus::ReadOnly, "the file is read-only"};
    }
    Statement wal = Prepare(db_, "PRAGMA journal_mode = WAL");
    if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) return Failure();
    if (ColumnText(wal.get(), 0) != "wal") {
        Log::Warning("Preferences: " + file_.string() + " does not support write-ahead logging");
    }
    wal.reset();
    // A flush is rare and must survive power loss, so every commit is synced.
    if (!Exec("PRAGMA synchronous = FULL")) return Failure();
    if (isEmpty && !Exec(kCreateSchema)) return Failure();
    return LoadAll();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::ReadWithoutWriting() {
    OpenResult result{OpenStatus::Failed, {}};
    if (HasLogContent(file_)) {
        // The log's flushes need a handle that may write; in exclusive mode SQLite indexes the log
        // in memory instead of in a file beside it, and kept from checkpointing it writes nothing.
        result = Connect(file_.string(), SQLITE_OPEN_READWRITE);
        if (result.status == OpenStatus::Ok) {
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            if (!Exec("PRAGMA locking_mode = EXCLUSIVE")) result = Failure();
        }
    } else {
        result = Connect(ImmutableUri(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    bool isEmpty = false;
    if (result.status == OpenStatus::Ok) result = Inspect(isEmpty);
    if (result.status == OpenStatus::Ok && !isEmpty) result = LoadAll();
    Close();
    if (result.status != OpenStatus::Ok) {
        values_.DeleteAll();
        // Never a reason to move the file aside: this reading is not the normal one.
        return {OpenStatus::Failed, result.reason, result.code};
    }
    return {OpenStatus::ReadOnly, {}};
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Connect(const std::string& name, int flags) {
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) return Failure();
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return {OpenStatus::Ok, {}};
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenChecked(int flags, bool& isEmpty) {
    if (OpenResult connected = Connect(file_.string(), flags); connected.status != OpenStatus::Ok) return connected;
    return Inspect(isEmpty);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Inspect(bool& isEmpty) {
    Statement check = Prepare(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return Failure();
    if (std::string verdict(ColumnText(check.get(), 0)); verdict != "ok") {
        return {OpenStatus::Unreadable, "integrity check: " + verdict};
    }
    return CheckSchema(isEmpty);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Failure() const {
    if (!db_) return {OpenStatus::Failed, "out of memory", SQLITE_NOMEM};
    const int rc = sqlite3_errcode(db_);
    return {IsTransient(rc) ? OpenStatus::Failed : OpenStatus::Unreadable, sqlite3_errmsg(db_), rc};
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckSchema(bool& isEmpty) {
    Statement tables = Prepare(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) return Failure();
    isEmpty = sqlite3_column_int(tables.get(), 0) == 0;
    if (isEmpty) return {OpenStatus::Ok, {}};

    Statement columns = Prepare(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (!columns) return Failure();
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) names.emplace_back(ColumnText(columns.get(), 0));
    if (rc != SQLITE_DONE) return Failure();
    if (names != std::vector<std::string>{"key", "type", "value"}) {
        return {OpenStatus::Unreadable, "not a preference database"};
    }
    return {OpenStatus::Ok, {}};
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::LoadAll() {
    Statement rows = Prepare(db_, "SELECT key, type, value FROM prefs");
    if (!rows) return Failure();
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key(ColumnText(rows.get(), 0));
        if (std::optional<PreferenceValue> value = DecodeValue(rows.get())) {
            values_.Put(key, std::move(*value));
        } else {
            Log::Warning("Preferences: ignoring the unreadable value of \"" + key + "\"");
        }
    }
    if (rc != SQLITE_DONE) return Failure();
    return {OpenStatus::Ok, {}};
}

bool SqlitePreferenceStore::MoveAside() {
    const fs::path aside = AsideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        Log::Error("Preferences: cannot rename " + file_.string() + ": " + ec.message());
        return false;
    }
    movedAsideTo_ = aside;
    // A journal left beside a fresh database would be replayed into it, so it moves along.
    bool moved = true;
    for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = WithSuffix(file_, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            Log::Error("Preferences: cannot rename " + companion.string() + ": " + ec.message());
            moved = false;
        }
    }
    return moved;
}

void SqlitePreferenceStore::Close() {
    if (!db_) return;
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine
