// The browser's preference store: one JSON file, written whole as a new file and renamed, read
// back exactly, and never trusting what it reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Log.h"
#include "engine/prefs/DiskFaults.h"
#include "engine/prefs/JsonFilePreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes untouched, so comparisons are byte for byte.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream closes when the function returns, so a store opened
// on the next line reads the full text.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test its own folder and gathers two records that the tests compare with the disk: the
// error lines logged and the documents handed to the flush hook. Both cover every store the test
// opens, so counts add up across reopens.
class JsonFilePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quarn-prefs-json-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Just the path is set here. No file exists until a test writes one or a store flushes.
        file_ = dir_ / "prefs.json";
        Log::SetEcho(false);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Lines are copied into strings because a string_view does not own its text.
        sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetEcho(true);
        // The error_code overload does not throw on a file system error, so a failed cleanup does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Builds a new store on whatever file_ names at the time of the call, so a test can prepare
    // the file or point file_ elsewhere first. The hook refers to the fixture's flushed_, so a
    // store must not outlive the fixture.
    std::unique_ptr<JsonFilePreferenceStore> Open() {
        return std::make_unique<JsonFilePreferenceStore>(
            file_, [this](const std::string& document) { flushed_.push_back(document); });
    }
    std::vector<std::string> FilesIn() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order. Sorting lets two listings be compared with ==.
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_, file_;
    int sink_ = 0;
    std::vector<std::string> errors_;
    std::vector<std::string> flushed_;
};

TEST_F(JsonFilePreferenceStoreTest, FlushedValuesSurviveReopenExactly) {
    // Mixes characters that JSON has to escape with two-byte and three-byte UTF-8 sequences, which
    // must come back unchanged.
    const std::string text = "quote \" backslash \\ newline \n nul-free \xc3\xa9 \xe2\x98\x85";
    {
        // This store is gone before the next one opens, so the values checked below can have come
        // only from the file.
        auto store = Open();
        store->SetInt("min", std::numeric_limits<int32_t>::min());
        store->SetInt("max", std::numeric_limits<int32_t>::max());
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("negative zero", -0.0f);
        store->SetFloat("big", std::numeric_limits<float>::max());
        store->SetString("text", text);
        store->SetString("empty", "");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    // The defaults passed to the number reads differ from the stored values, so a lost key shows
    // up as a failure.
    EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetFloat("tenth", 0), 0.1f);
    // -0.0f == 0.0f is true, so an equality check would miss a lost sign. The default of 1 has no
    // sign bit and would fail here.
    EXPECT_TRUE(std::signbit(store->GetFloat("negative zero", 1)));
    EXPECT_EQ(store->GetFloat("big", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetString("text", ""), text);
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetInt("text", 7), 7) << "a key keeps its type across the file";
    EXPECT_TRUE(errors_.empty());
}

// Follows one store through four flushes, of which two have something to write: the new score and
// its deletion. The hook count and the generation both end at 2, so flushes without a change raise
// neither.
TEST_F(JsonFilePreferenceStoreTest, AFlushWritesTheWholeDocumentByRenameAndTellsTheHookOnce) {
    auto store = Open();
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(flushed_.empty()) << "nothing changed, nothing written";
    EXPECT_FALSE(fs::exists(file_));

    store->SetInt("score", 12);
    ASSERT_TRUE(store->Flush());
    ASSERT_EQ(flushed_.size(), 1u);
    // Comparing the file with the hook's document shows that both got the same bytes, not just the
    // same values.
    EXPECT_EQ(Read(file_), flushed_[0]) << "the hook sees what the file holds";
    EXPECT_EQ(FilesIn(), std::vector<std::string>{"prefs.json"}) << "no new file is left behind";
    EXPECT_EQ(store->generation(), 1u);

    store->SetInt("score", 12);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(flushed_.size(), 1u) << "writing the same value is no change";

    store->DeleteKey("score");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(flushed_.size(), 2u);
    EXPECT_EQ(store->generation(), 2u);
    // These stores are opened while the first is still alive. They read what its last flush left
    // on disk and do not flush themselves, so flushed_ is not touched.
    EXPECT_EQ(Open()->generation(), 2u) << "the generation is read back with the values";
    EXPECT_FALSE(Open()->HasKey("score"));
}

// Destroying a store does not flush it. The second write to an existing key and the first write to
// a new key are both dropped, so "kept" goes back from 2 to 1.
TEST_F(JsonFilePreferenceStoreTest, WritesAfterTheLastFlushAreLostOnReopen) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        ASSERT_TRUE(store->Flush());
        store->SetInt("kept", 2);
        store->SetInt("lost", 3);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept", 0), 1);
    EXPECT_FALSE(store->HasKey("lost"));
}

TEST_F(JsonFilePreferenceStoreTest, AFlushThatFailsKeepsTheChangesForTheNextOne) {
    // The folder the file should live in is a plain file: nothing can be written under it.
    const fs::path blocker = dir_ / "blocked";
    Write(blocker, "not a folder");
    // Has to be set before Open, which passes the path to the store. The same path is used again
    // after the blocker is gone.
    file_ = blocker / "prefs.json";
    auto store = Open();
    store->SetInt("best", 40);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(errors_.empty());
    // The hook hears of successful writes, so a failed flush must not call it.
    EXPECT_TRUE(flushed_.empty());
    EXPECT_EQ(store->GetInt("best", 0), 40) << "the value stays readable";

    // With the plain file removed, "blocked" does not exist at all, so the same store has to
    // create the folder as well as the file. No value is set again before the retry: the change
    // must still be pending from the failed flush.
    fs::remove(blocker);
    EXPECT_TRUE(store->Flush()) << "the pending change is written once the folder can be made";
    EXPECT_EQ(Open()->GetInt("best", 0), 40);
}

// One file content that the store must reject as a whole. The name labels the test case, and the
// text is also what the moved file is compared with.
struct BadFileCase {
    const char* name;
    std::string text;
};
// GoogleTest finds this by argument type and prints the short name. Without it, a failure would
// dump the object's contents.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class JsonFileBadFileTest : public JsonFilePreferenceStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(JsonFileBadFileTest, IsMovedAsideLoggedAndAFreshStoreWorks) {
    Write(file_, GetParam().text);
    auto store = Open();
    // Key "a" appears in most of the broken texts, so this shows that nothing was salvaged from
    // them.
    EXPECT_FALSE(store->HasKey("a"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("prefs.json.bad"), std::string::npos) << errors_[0];
    EXPECT_EQ(Read(dir_ / "prefs.json.bad"), GetParam().text) << "the player's file is kept byte for byte";

    // The store that met the bad file is the one used here, so it must be able to save to the
    // original path after the move. The reopen then reads the new file, and the set-aside copy
    // must not change.
    store->SetInt("a", 5);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("a", 0), 5);
    EXPECT_EQ(Read(dir_ / "prefs.json.bad"), GetParam().text);
}

// Each text fails for a different reason. NotJson lacks its last closing brace, and AnArray is
// valid JSON with the wrong outermost type. TooDeep nests four objects where an integer entry
// needs two. TooLarge has a value of kMaxBytes characters, so the text around it takes the file
// past the bound.
INSTANTIATE_TEST_SUITE_P(
    Files, JsonFileBadFileTest,
    ::testing::Values(BadFileCase{"NotJson", "{\"ints\": {\"a\": 1}"}, BadFileCase{"Empty", ""},
                      BadFileCase{"AnArray", "[{\"ints\": {\"a\": 1}}]"},
                      BadFileCase{"TooDeep", "{\"ints\": {\"a\": {\"b\": {\"c\": 1}}}}"},
                      BadFileCase{"TooLarge", "{\"texts\": {\"a\": \"" +
                                                  std::string(JsonFilePreferenceStore::kMaxBytes, 'x') + "\"}}"}),
    testing_support::CaseName());

TEST_F(JsonFilePreferenceStoreTest, BadEntriesAreLeftOutAndTheRestIsRead) {
    const std::string longKey(JsonFilePreferenceStore::kMaxKeyBytes + 1, 'k');
    // Nine entries are bad: four under ints (huge, past, text, frac), two under floats (over, str)
    // and three under texts (num, the long key, the empty key). For example, 2147483648 is one
    // more than the largest int32_t, and 1e39 is beyond the float range of about 3.4e38. The
    // unknown member "other" is not counted.
    Write(file_,
          "{\"generation\": 3,"
          " \"ints\": {\"good\": -7, \"huge\": 1e20, \"past\": 2147483648, \"text\": \"1\", \"frac\": 1.5},"
          " \"floats\": {\"half\": 0.5, \"over\": 1e39, \"str\": \"x\"},"
          " \"texts\": {\"name\": \"Ann\", \"num\": 4, \"" +
              longKey +
              "\": \"x\", \"\": \"y\"},"
              " \"other\": 1}");
    auto store = Open();
    EXPECT_EQ(store->GetInt("good", 0), -7);
    EXPECT_EQ(store->GetFloat("half", 0), 0.5f);
    EXPECT_EQ(store->GetString("name", ""), "Ann");
    for (const char* key : {"huge", "past", "text", "frac", "over", "str", "num", ""})
        EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_FALSE(store->HasKey(longKey));
    EXPECT_EQ(store->generation(), 3u);
    // All nine are reported in one line, so a badly damaged file does not flood the log.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("9 bad entries"), std::string::npos) << errors_[0];
    EXPECT_TRUE(fs::exists(file_)) << "a file with some bad entries is not moved aside";
}

TEST_F(JsonFilePreferenceStoreTest, AValueTheFileCannotHoldIsRefusedAndTheRestIsStillSaved) {
    auto store = Open();
    store->SetString("board", "kept");
    ASSERT_TRUE(store->Flush());

    // Near the bound on its own, as a remote answer at its own size limit would be.
    store->SetString("remote", std::string(JsonFilePreferenceStore::kMaxBytes - 100, 'x'));
    store->SetString("board", std::string(JsonFilePreferenceStore::kMaxBytes, 'y'));
    // Here the value is tiny and the key is one byte too long, so the key's length alone causes
    // the refusal.
    store->SetString(std::string(JsonFilePreferenceStore::kMaxKeyBytes + 1, 'k'), "value");
    // No flush has run since the three writes, so each refusal is logged by the Set call itself.
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_NE(errors_[0].find("\"remote\""), std::string::npos) << errors_[0];
    EXPECT_FALSE(store->HasKey("remote")) << "refused, not half stored";
    EXPECT_EQ(store->GetString("board", ""), "kept") << "a refused value leaves the key as it was";

    store->SetInt("best", 900);
    // A refusal applies to that value and not to the key: "remote" accepts a shorter text
    // afterwards.
    store->SetString("remote", std::string(1000, 'r'));
    EXPECT_TRUE(store->Flush()) << "every later save still goes through";
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("best", 0), 900);
    EXPECT_EQ(reopened->GetString("remote", "").size(), 1000u);
    EXPECT_EQ(reopened->GetString("board", ""), "kept");
}

// Sets far more than fits, and goes on after the first refusal, to show that the size is tracked
// as values are added and not first discovered at the flush.
TEST_F(JsonFilePreferenceStoreTest, ValuesFillTheFileUpToItsBoundButNeverPast) {
    // Texts that escape to several bytes a character count at their written size.
    const std::string escaped(2000, '\x01');  // written as \u0001: 12000 bytes
    auto store = Open();
    int stored = 0;
    for (int i = 0; i < 400; ++i) {
        store->SetString("t" + std::to_string(i), escaped);
        // HasKey tells whether the text was accepted, since a refused new key stays absent.
        stored += store->HasKey("t" + std::to_string(i)) ? 1 : 0;
    }
    // Between 81 and 89 texts of 12000 bytes come to 972000 to 1068000 bytes. Counted at 2000
    // bytes each, all 400 would need about 800000 and would fit, so this range catches a count of
    // unescaped characters.
    EXPECT_GT(stored, 80);
    EXPECT_LT(stored, 90);
    ASSERT_TRUE(store->Flush());
    EXPECT_LE(fs::file_size(file_), JsonFilePreferenceStore::kMaxBytes);
    store->DeleteKey("t0");
    store->SetString("after", "fits again");
    EXPECT_TRUE(store->HasKey("after")) << "a deleted value gives its room back";
    EXPECT_TRUE(store->Flush());
}

struct UnreadableCase {
    const char* name;
    // Puts something unreadable where the file should be; false when this system cannot.
    std::function<bool(const fs::path&)> make;
};
// Prints the name, as a std::function has no readable form.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class JsonFileUnreadableTest : public JsonFilePreferenceStoreTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(JsonFileUnreadableTest, IsLeftInPlaceAndThePlayGoesOnFromMemory) {
    // Root reads through missing permissions unless it gives up the override.
    testing_support::ScopedPermissionsApply permissions;
    if (!GetParam().make(file_)) GTEST_SKIP() << "this system reads it anyway";
    // Taken after make and before Open, so the later comparison covers both what opening does and
    // what flushing does.
    const auto before = FilesIn();
    auto store = Open();
    EXPECT_TRUE(store->isMemoryOnly());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("left as it is"), std::string::npos) << errors_[0];
    store->SetInt("score", 12);
    EXPECT_EQ(store->GetInt("score", 0), 12) << "the game plays on";
    // Flush reports failure although the value is readable, so a caller can tell that nothing
    // reached the disk.
    EXPECT_FALSE(store->Flush()) << "nothing is written over the player's file";
    EXPECT_EQ(FilesIn(), before) << "nothing is moved or added beside it";
    EXPECT_TRUE(flushed_.empty());
}

// NoPermission tries to open the file after removing its permissions and returns true if that
// fails, which is how the test learns whether the restriction holds. AFolder puts a directory at
// the path, so the path exists but is not a file to read.
INSTANTIATE_TEST_SUITE_P(
    Files, JsonFileUnreadableTest,
    ::testing::Values(UnreadableCase{"NoPermission",
                                     [](const fs::path& file) {
                                         Write(file, "{\"ints\": {\"a\": 1}}");
                                         fs::permissions(file, fs::perms::none);
                                         return !std::ifstream(file);
                                     }},
                      UnreadableCase{"AFolder", [](const fs::path& file) { return fs::create_directory(file); }}),
    testing_support::CaseName());

TEST_F(JsonFilePreferenceStoreTest, ASecondBadFileDoesNotReplaceTheFirstSetAside) {
    Write(file_, "first broken");
    // The temporary store is destroyed at once. Opening is enough to move the file aside, with no
    // flush needed.
    Open();
    Write(file_, "second broken");
    auto store = Open();
    // The first set-aside name has no number and the next one ends in -2. Both copies are read
    // back to show that neither overwrote the other.
    EXPECT_EQ(store->movedAsideTo(), dir_ / "prefs.json.bad-2");
    EXPECT_EQ(Read(dir_ / "prefs.json.bad"), "first broken");
    EXPECT_EQ(Read(dir_ / "prefs.json.bad-2"), "second broken");
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find("prefs.json.bad-2"), std::string::npos) << errors_[1];
}

}  // namespace
}  // namespace engine
