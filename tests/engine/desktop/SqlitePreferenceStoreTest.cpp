// The SQLite store's file behaviour: what reaches the file and when, and what happens to a file
// it cannot read.
#include "engine/desktop/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>
#include "TestFiles.h"
#include "engine/prefs/DiskFaults.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "CaseName.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace fs = std::filesystem;

// A second connection to the same file, as another process would see it.
class RawDb {
public:
    // EXPECT is used because ASSERT returns from its function, which a constructor may not do.
    // SQLite creates a missing file, so the makers below can start from nothing.
    explicit RawDb(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    // SQLite wants the handle closed even after a failed open, and closing a null one does
    // nothing. Scalar finalizes its statements, so none is left to keep the connection busy.
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same handle twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Any SQLite error comes back as false. This connection sets no busy timeout, so a lock held
    // elsewhere fails the call at once instead of waiting.
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The first column of the first row, as text ("" when there is none).
    std::string Scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        // A NULL column gives a null text pointer, which must not be assigned to a string, so it
        // reads as "" just like a missing row.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            // The text belongs to the statement and dies with it, so it is copied before the
            // finalize.
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Runs on every path: a failed prepare leaves the statement null, and finalizing null does
        // nothing.
        sqlite3_finalize(statement);
        return result;
    }
    // Needs the prefs table to exist. Without it Scalar gives "" and stoi throws.
    int RowCount() { return std::stoi(Scalar("SELECT count(*) FROM prefs")); }

private:
    sqlite3* db_ = nullptr;
};

// Gives each test a folder of its own and collects the log lines, so a test can check both what is
// on disk and what was said about it. Dropping the store and calling Open again stands for a
// restart of the program.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/quarn-prefs-sqlite-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
        Log::SetEcho(false);
        // The sink holds this, so TearDown must remove it before the fixture goes away. Every
        // level other than Error lands in warnings_, so a count of warnings_ also covers any
        // milder lines.
        sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors_ : warnings_).emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetEcho(true);
        // With an error code a failed cleanup is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Reads file_ at the time of the call, so a test that points file_ elsewhere first opens the
    // store there.
    std::unique_ptr<SqlitePreferenceStore> Open() { return std::make_unique<SqlitePreferenceStore>(file_); }
    std::vector<fs::path> FilesIn(const fs::path& dir) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
        // Directory order is unspecified, and sorting makes the list comparable with a fixed one.
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_, file_;
    int sink_ = 0;
    std::vector<std::string> errors_, warnings_;
};

TEST_F(SqlitePreferenceStoreTest, FlushedValuesSurviveReopenExactly) {
    // Values that a detour through text or a careless conversion would change: 0.1f and a third
    // have no exact binary form, -0.0f differs from 0 by its sign bit alone, and 16777217 is 2^24
    // + 1, which a float already rounds to 16777216.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f};
    const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // "12" and "1.5" would turn into numbers if the column converted them. The text with a NUL is
    // given its length, 3 + 1 + 6 = 10, because the plain constructor would stop after "nul".
    const std::string texts[] = {"", "12", "1.5", "Größe ✓", std::string("nul\0inside", 10), std::string(200000, 'x')};
    {
        auto store = Open();
        ASSERT_TRUE(store->isOpen());
        for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(texts); ++i) store->SetString("s" + std::to_string(i), texts[i]);
        // Kept out of the array because a NaN need not keep its exact bits. It only has to come
        // back as some NaN.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float read = store->GetFloat("f" + std::to_string(i), 12345.0f);
        // Compares bits, since == calls -0.0f and 0.0f equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << "float #" << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(store->GetString("s" + std::to_string(i), "default"), texts[i]) << "text #" << i;
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0.0f)));
    // s1 holds "12". Asking for an int gives the default -1, not 12.
    EXPECT_EQ(store->GetInt("s1", -1), -1) << "a text that looks like a number stays a text";
    EXPECT_TRUE(errors_.empty());
}

// Closing the store does not flush. The three late changes are an added key, a changed value and a
// delete, and the reopened store must show none of them.
TEST_F(SqlitePreferenceStoreTest, WritesAfterTheLastFlushAreLostOnReopen) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetString("changed", "before");
        ASSERT_TRUE(store->Flush());
        store->SetInt("unflushed", 2);
        store->SetString("changed", "after");
        store->DeleteKey("kept");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept", 0), 1);
    EXPECT_EQ(store->GetString("changed", ""), "before");
    EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(SqlitePreferenceStoreTest, DeletesReachTheFileWithTheFlush) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("b");
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        // The pending changes must apply in order: clear everything, add and drop d, then add e.
        // If the clear ran last, e would be lost, and if it were forgotten, a and c would come
        // back.
        store->DeleteAll();
        store->SetInt("d", 4);
        store->DeleteKey("d");
        store->SetInt("e", 5);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_FALSE(store->HasKey("d"));
    EXPECT_EQ(store->GetInt("e", 0), 5);
    // Counts the rows in the file itself, so a leftover row that the store merely hides would
    // still show up.
    EXPECT_EQ(RawDb(file_).RowCount(), 1);
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllWithoutFlushLeavesTheFile) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();
    }
    EXPECT_EQ(Open()->GetInt("a", 0), 1);
}

TEST_F(SqlitePreferenceStoreTest, AFlushStillInTheWriteAheadLogSurvivesACrash) {
    // Copying the files while the store is open is what a crash right after a flush leaves.
    const fs::path crashed = dir_ / "crashed";
    // The copies get a folder of their own, so they can keep the name prefs.db and the log still
    // matches its database by name.
    fs::create_directory(crashed);
    {
        auto store = Open();
        store->SetString("board", "saved");
        ASSERT_TRUE(store->Flush());
        // Closing the last connection normally folds the log into the database and deletes it, so
        // the copy has to happen while the store is open. Without this check the test could pass
        // with no log involved.
        ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
        // The -shm file is left out: it is an index of the log that SQLite rebuilds when it is
        // missing.
        for (const char* suffix : {"", "-wal"}) {
            fs::copy_file(file_.string() + suffix, crashed.string() + "/prefs.db" + suffix);
        }
    }
    SqlitePreferenceStore store(crashed / "prefs.db");
    EXPECT_TRUE(store.movedAsideTo().empty());
    EXPECT_EQ(store.GetString("board", ""), "saved");
}

TEST_F(SqlitePreferenceStoreTest, OtherConnectionsSeeNothingUntilTheFlushThenEverything) {
    auto store = Open();
    RawDb other(file_);
    // WAL mode is recorded in the database file, so a second connection reports what the store
    // chose. In this mode readers are not blocked by a writer.
    EXPECT_EQ(other.Scalar("PRAGMA journal_mode"), "wal");
    for (int i = 0; i < 50; ++i) store->SetInt(std::string("k").append(std::to_string(i)), i);
    // Zero and not an exception: opening the store has already created the table, and the 50
    // values are still in memory.
    EXPECT_EQ(other.RowCount(), 0);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(other.RowCount(), 50);
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'k49'"), "49");
    EXPECT_FALSE(store->hasPendingChanges());
}

TEST_F(SqlitePreferenceStoreTest, AFlushThatFailsKeepsTheChangesForTheNextOne) {
    auto store = Open();
    store->SetInt("old", 1);
    ASSERT_TRUE(store->Flush());
    // A clear followed by a new value is the harder case to retry: both have to be remembered
    // after the failure.
    store->DeleteAll();
    store->SetInt("new", 2);

    RawDb other(file_);
    // IMMEDIATE takes the lock at the BEGIN, where a plain BEGIN would wait for the first write
    // and leave the flush free to succeed.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock
    EXPECT_FALSE(store->Flush());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("prefs.db"), std::string::npos) << errors_[0];
    EXPECT_EQ(store->GetInt("new", 0), 2) << "memory keeps the unsaved values";
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_TRUE(store->hasPendingChanges());
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    // The one row is "old": the clear did not reach the file either.
    EXPECT_EQ(other.RowCount(), 1) << "the failed flush wrote nothing";

    // The retry carries both kept changes, so after reopening "old" is gone and "new" is 2.
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("old"));
    EXPECT_EQ(reopened->GetInt("new", 0), 2);
}

TEST_F(SqlitePreferenceStoreTest, AFlushOnAFullDiskLogsWhatWentWrong) {
    // One value that fails at the commit, one so large that SQLite spills it to the file during
    // the write; either way the message must carry SQLite's reason.
    for (const size_t bytes : {size_t(1) << 20, size_t(8) << 20}) {
        SCOPED_TRACE(bytes);
        // All three files go, because a log left from the previous round must not meet a new
        // database.
        fs::remove(file_);
        fs::remove(file_.string() + "-wal");
        fs::remove(file_.string() + "-shm");
        auto store = Open();
        store->SetInt("kept", 1);
        ASSERT_TRUE(store->Flush());
        errors_.clear();
        store->SetString("big", std::string(bytes, 'b'));
        {
            // The limit is 256 KiB, below both the 1 MiB and the 8 MiB value. It ends with this
            // block, which is what gives the second flush its room.
            testing_support::ScopedFileSizeLimit full(256 << 10);
            EXPECT_FALSE(store->Flush());
        }
        ASSERT_EQ(errors_.size(), 1u);
        // "not an error" is SQLite's text for a success code. It would appear if the message were
        // fetched after a later call, such as the rollback, had replaced the failure.
        EXPECT_EQ(errors_[0].find("not an error"), std::string::npos) << errors_[0];
        // SQLite's texts for a full disk and for a failed write both contain the word "disk".
        EXPECT_NE(errors_[0].find("disk"), std::string::npos) << errors_[0];
        EXPECT_TRUE(store->Flush()) << "room again: the kept changes are written";
        store.reset();
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("kept", 0), 1);
        EXPECT_EQ(reopened->GetString("big", "").size(), bytes);
    }
}

TEST_F(SqlitePreferenceStoreTest, AFlushIsAllOrNothing) {
    auto store = Open();
    // The trigger needs the prefs table, so this connection does its work after the store has been
    // opened.
    RawDb other(file_);
    // Refuses one row in the middle of the flush.
    ASSERT_TRUE(
        other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'k5' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    for (int i = 0; i < 10; ++i) store->SetInt(std::string("k").append(std::to_string(i)), i);
    EXPECT_FALSE(store->Flush());
    // ABORT undoes just the refused statement and leaves the transaction open, so the rows written
    // before k5 disappear only if the whole flush is rolled back.
    EXPECT_EQ(other.RowCount(), 0) << "rows before the refused one were rolled back";

    ASSERT_TRUE(other.Exec("DROP TRIGGER refuse"));
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.RowCount(), 10);
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingParentDirectories) {
    file_ = dir_ / "a" / "b" / "prefs.db";
    {
        auto store = Open();
        EXPECT_TRUE(store->isOpen());
        store->SetInt("x", 1);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(Open()->GetInt("x", 0), 1);
}

// A plain file stands where the parent folder should be, so no folder can be created there,
// whatever rights the user has.
TEST_F(SqlitePreferenceStoreTest, WithoutAUsableLocationItRunsInMemoryAndEachFlushFails) {
    WriteBytes(dir_ / "not-a-dir", "plain file");
    file_ = dir_ / "not-a-dir" / "prefs.db";
    auto store = Open();
    EXPECT_FALSE(store->isOpen());
    EXPECT_FALSE(errors_.empty());
    store->SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x", 0), 3);
    // Opening may log more than one line, so the flush is measured against the count before it:
    // exactly one more.
    const size_t before = errors_.size();
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(errors_.size(), before + 1);
    EXPECT_EQ(ReadBytes(dir_ / "not-a-dir"), "plain file");
}

// A file that cannot be opened is not the same as a damaged one. Moving it aside would take away a
// good save that becomes readable again once its permissions are restored.
TEST_F(SqlitePreferenceStoreTest, AFileItMayNotOpenIsLeftWhereItIs) {
    {
        auto store = Open();
        store->SetInt("prefs_high_score", 250);
        ASSERT_TRUE(store->Flush());
    }
    fs::permissions(file_, fs::perms::none);
    {
        testing_support::ScopedPermissionsApply permissions;
        // Some users, root for one, can read despite the permission bits, so a real open decides
        // whether the case can be tested at all.
        if (bool(std::ifstream(file_))) GTEST_SKIP() << "this system reads through file permissions";
        auto store = Open();
        EXPECT_TRUE(store->movedAsideTo().empty());
        store->SetInt("prefs_high_score", 1);
        EXPECT_FALSE(store->Flush());
    }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    // The list holds prefs.db alone, so there is neither a moved copy nor a journal file beside
    // it.
    EXPECT_EQ(FilesIn(dir_), std::vector<fs::path>{"prefs.db"});
    EXPECT_EQ(Open()->GetInt("prefs_high_score", 0), 250);
}

// What keeps a readable save from being written.
enum class WriteFault { UnwritableFolder, UnwritableFolderAndFile, FullDisk };

struct WriteFaultCase {
    const char* name;
    WriteFault fault;
    // Whether a flush still only in the write-ahead log can be read in place: not when the
    // file itself is read-only too and no index of the log can be made beside it.
    bool readsTheLog;
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }
};

// Runs each test once per fault. A test writes its save first, calls MakeFault, and calls
// LiftFault before it looks at the file again.
class SqliteUnwritableSaveTest : public SqlitePreferenceStoreTest,
                                 public ::testing::WithParamInterface<WriteFaultCase> {
protected:
    // Puts the fault in place for the scope of the returned guards; false when this system
    // cannot make it (the test then skips).
    bool MakeFault() {
        const WriteFault fault = GetParam().fault;
        if (fault == WriteFault::FullDisk) {
            // A limit of 0 bytes lets no file grow.
            fullDisk_.emplace(0);
            return true;
        }
        // Just the write bit goes, so the save itself stays readable.
        if (fault == WriteFault::UnwritableFolderAndFile)
            fs::permissions(file_, fs::perms::owner_write, fs::perm_options::remove);
        // The guard lives in a member so that the fault outlasts this call and holds until
        // LiftFault.
        unwritable_.emplace(dir_);
        return unwritable_->works();
    }
    // May run twice, as it does when a test lifts the fault and TearDown follows: resetting an
    // empty optional and adding a bit already set change nothing. The file must exist, since this
    // form of permissions throws otherwise.
    void LiftFault() {
        unwritable_.reset();
        fullDisk_.reset();
        fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add);
    }
    void TearDown() override {
        // Comes first because files cannot be deleted from a read-only folder, and the base
        // TearDown would ignore that failure.
        LiftFault();
        SqlitePreferenceStoreTest::TearDown();
    }

    std::optional<testing_support::ScopedUnwritableDir> unwritable_;
    std::optional<testing_support::ScopedFileSizeLimit> fullDisk_;
};

TEST_P(SqliteUnwritableSaveTest, IsPlayedFromMemoryAndSaidOnce) {
    {
        auto store = Open();
        store->SetInt("prefs_high_score", 250);
        store->SetString("prefs_board_saved_data", "the saved match");
        ASSERT_TRUE(store->Flush());
    }
    // Taken after the store has closed, so these are the bytes the later comparison must find
    // unchanged.
    const std::string saved = ReadBytes(file_);
    if (!MakeFault()) GTEST_SKIP() << "this system writes through a read-only folder";
    errors_.clear();
    {
        auto store = Open();
        EXPECT_TRUE(store->isReadOnly());
        EXPECT_TRUE(store->movedAsideTo().empty());
        EXPECT_EQ(store->GetInt("prefs_high_score", 0), 250);
        EXPECT_EQ(store->GetString("prefs_board_saved_data", ""), "the saved match");
        // The single error comes from opening. The two failed flushes below add none, unlike a
        // store without a usable location, which logs at each flush.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("kept in memory"), std::string::npos) << errors_[0];

        store->SetInt("prefs_high_score", 300);
        store->DeleteKey("prefs_board_saved_data");
        EXPECT_FALSE(store->Flush()) << "nothing became durable";
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(errors_.size(), 1u) << "said once, not at every flush";
        EXPECT_EQ(store->GetInt("prefs_high_score", 0), 300);
        EXPECT_FALSE(store->HasKey("prefs_board_saved_data"));
    }
    LiftFault();
    EXPECT_EQ(ReadBytes(file_), saved) << "the file was not touched";
    auto store = Open();
    EXPECT_FALSE(store->isReadOnly());
    // 250 and not 300: the new score lived in memory alone and went with the store.
    EXPECT_EQ(store->GetInt("prefs_high_score", 0), 250);
    EXPECT_EQ(store->GetString("prefs_board_saved_data", ""), "the saved match");
}

TEST_P(SqliteUnwritableSaveTest, ASaveStillInTheWriteAheadLogIsNeverMovedAside) {
    // The files a crash right after a flush leaves (see the crash test above).
    const fs::path crashed = dir_ / "crashed";
    fs::create_directory(crashed);
    {
        auto store = Open();
        store->SetInt("prefs_high_score", 250);
        ASSERT_TRUE(store->Flush());
        for (const char* suffix : {"", "-wal"}) {
            fs::copy_file(file_.string() + suffix, crashed.string() + "/prefs.db" + suffix);
        }
    }
    fs::remove(file_);
    dir_ = crashed;
    // From here on the fixture points at the copy, so the fault, Open and LiftFault all act on it.
    file_ = crashed / "prefs.db";
    if (!MakeFault()) GTEST_SKIP() << "this system writes through a read-only folder";
    {
        auto store = Open();
        EXPECT_TRUE(store->movedAsideTo().empty());
        EXPECT_EQ(store->isReadOnly(), GetParam().readsTheLog);
        // Where the log cannot be read the score falls back to the default 0, yet the file must
        // stay in place: the last line of the test finds 250 in it again.
        EXPECT_EQ(store->GetInt("prefs_high_score", 0), GetParam().readsTheLog ? 250 : 0);
        // A store that could not read the save must not replace it with this value either.
        store->SetInt("prefs_high_score", 1);
        EXPECT_FALSE(store->Flush());
    }
    LiftFault();
    for (const fs::path& name : FilesIn(crashed)) EXPECT_EQ(name.string().find("corrupt"), std::string::npos) << name;
    EXPECT_EQ(Open()->GetInt("prefs_high_score", 0), 250);
}

INSTANTIATE_TEST_SUITE_P(Faults, SqliteUnwritableSaveTest,
                         ::testing::Values(WriteFaultCase{"UnwritableFolder", WriteFault::UnwritableFolder, true},
                                           WriteFaultCase{"UnwritableFolderAndFile",
                                                          WriteFault::UnwritableFolderAndFile, false},
                                           WriteFaultCase{"FullDisk", WriteFault::FullDisk, true}),
                         testing_support::CaseName());

TEST_F(SqlitePreferenceStoreTest, UnreadableValuesAreSkippedAndOverwritable) {
    {
        RawDb raw(file_);
        // The value column has no declared type, so SQLite keeps each value as given: 'four' stays
        // a text, and 5000000000 stays an integer above the int32 limit of 2147483647. 'colour' is
        // a type the store does not know.
        ASSERT_TRUE(
            raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                     "INSERT INTO prefs VALUES ('good', 'int', 4), ('bad', 'int', 'four'),"
                     "('huge', 'int', 5000000000), ('odd', 'colour', 1);"));
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->movedAsideTo().empty());
        EXPECT_EQ(store->GetInt("good", 0), 4);
        EXPECT_FALSE(store->HasKey("bad"));
        EXPECT_FALSE(store->HasKey("huge"));
        EXPECT_FALSE(store->HasKey("odd"));
        // One for each skipped row: bad, huge and odd.
        EXPECT_EQ(warnings_.size(), 3u);
        store->SetInt("bad", 5);
        // The store says it has no such key, but the row is still in the file. The delete has to
        // reach it all the same, as the count of 0 below shows.
        store->DeleteKey("odd");
        ASSERT_TRUE(store->Flush());
    }
    RawDb raw(file_);
    EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'bad'"), "5");
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs WHERE key = 'odd'"), "0");
}

// Ways a file can be unusable as our database.
struct UnreadableCase {
    const char* name;
    // Creates the file at the given path, where nothing exists yet, and closes it again before the
    // test reads its bytes.
    void (*make)(const fs::path& file);
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

void MakeGarbage(const fs::path& file) {
    std::string bytes;
    // The bytes run 0, 131, 11 and so on, repeating after 251, so the file does not start with
    // SQLite's header text.
    for (int i = 0; i < 5000; ++i) bytes += char(i * 131 % 251);
    WriteBytes(file, bytes);
}

// A sound SQLite file without a prefs table, so it is the schema that rules it out.
void MakeForeignDatabase(const fs::path& file) {
    RawDb raw(file);
    raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

// The table has the right name but no type column. Its key 'a' is the one the test later checks
// did not carry over.
void MakeWrongColumns(const fs::path& file) {
    RawDb raw(file);
    raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('a', 1);");
}

// Written by the store itself, so the schema is right and only the length is wrong. 300 texts of
// 500 characters make about 150 KB, so half the file keeps the header but loses many of the pages
// it refers to.
void MakeTruncated(const fs::path& file) {
    {
        SqlitePreferenceStore store(file);
        for (int i = 0; i < 300; ++i)
            store.SetString(std::string("k").append(std::to_string(i)), std::string(500, char('a' + i % 26)));
        store.Flush();
    }
    // The store is closed by now, so its log has been folded into the file being cut.
    fs::resize_file(file, fs::file_size(file) / 2);
}

class SqliteUnreadableFileTest : public SqlitePreferenceStoreTest,
                                 public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SqliteUnreadableFileTest, IsMovedAsideLoggedAndAFreshStoreWorks) {
    GetParam().make(file_);
    const std::string original = ReadBytes(file_);
    // MakeTruncated runs a store of its own, and whatever that logged must not count here.
    errors_.clear();
    {
        auto store = Open();
        ASSERT_TRUE(store->isOpen());
        ASSERT_FALSE(store->movedAsideTo().empty());
        EXPECT_EQ(store->movedAsideTo().parent_path(), dir_);
        // rfind with position 0 looks at the start alone, so this tests for a prefix.
        EXPECT_EQ(store->movedAsideTo().filename().string().rfind("prefs.db.corrupt-", 0), 0u);
        EXPECT_EQ(ReadBytes(store->movedAsideTo()), original) << "the old file is kept byte for byte";
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(store->movedAsideTo().string()), std::string::npos) << errors_[0];
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    // The fresh file is a normal database, so the second open moves nothing.
    EXPECT_TRUE(store->movedAsideTo().empty());
    EXPECT_EQ(store->GetInt("fresh", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteUnreadableFileTest,
                         ::testing::Values(UnreadableCase{"Garbage", MakeGarbage},
                                           UnreadableCase{"ForeignDatabase", MakeForeignDatabase},
                                           UnreadableCase{"WrongColumns", MakeWrongColumns},
                                           UnreadableCase{"Truncated", MakeTruncated}),
                         testing_support::CaseName());

// A log left behind would lie beside the fresh database under the matching name, so it has to
// leave together with the file it belongs to.
TEST_F(SqlitePreferenceStoreTest, JournalFilesMoveAsideWithTheirDatabase) {
    MakeGarbage(file_);
    WriteBytes(fs::path(file_.string() + "-wal"), "old wal");
    WriteBytes(fs::path(file_.string() + "-shm"), "old shm");
    auto store = Open();
    const std::string aside = store->movedAsideTo().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(aside + "-wal"), "old wal");
    EXPECT_TRUE(fs::exists(aside + "-shm")) << "an index SQLite may rebuild, but it moves too";
    // Closed first, so that the store has let go of the path before new garbage is written there.
    store.reset();
    // A second unreadable file in the same second gets a name of its own.
    MakeGarbage(file_);
    auto again = Open();
    // Were the name reused, the second move would overwrite the first kept file.
    EXPECT_NE(again->movedAsideTo().string(), aside);
    EXPECT_TRUE(fs::exists(aside));
}

}  // namespace
}  // namespace engine
