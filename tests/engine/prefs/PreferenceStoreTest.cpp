// The contract every preference store keeps, run against each store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "engine/prefs/JsonFilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Ignores the folder, as this store is made without a path.
struct MemoryStoreMaker {
    std::unique_ptr<PreferenceStore> Make(const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }
};

struct SqliteStoreMaker {
    std::unique_ptr<PreferenceStore> Make(const fs::path& dir) {
        return std::make_unique<SqlitePreferenceStore>(dir / "prefs.db");
    }
};

// Runs each contract test once per maker, with a new folder and a new store. A test sees just the
// PreferenceStore interface, so it cannot depend on which store it was given.
template <typename Maker>
class PreferenceStoreContract : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quarn-prefs-contract-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The sink is added before the store is made, so errors logged while opening count too.
        // The comparison adds 1 for an error line and 0 for other levels.
        errorSink_ = Log::AddSink([this](LogLevel level, std::string_view) { errors_ += level == LogLevel::Error; });
        store_ = Maker().Make(dir_);
    }
    void TearDown() override {
        // The store goes first: errors logged while it closes still reach the sink, and its files
        // are no longer in use when the folder is removed.
        store_.reset();
        Log::RemoveSink(errorSink_);
        // Checked here so that it applies to every contract test, including those that delete
        // absent keys or read with the wrong type.
        EXPECT_EQ(errors_, 0) << "a healthy store logs no error";
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::unique_ptr<PreferenceStore> store_;
    int errorSink_ = 0;
    int errors_ = 0;
};

// Passes no flush hook, unlike the JSON store's own tests.
struct JsonFileStoreMaker {
    std::unique_ptr<PreferenceStore> Make(const fs::path& dir) {
        return std::make_unique<JsonFilePreferenceStore>(dir / "prefs.json");
    }
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker, JsonFileStoreMaker>;
class StoreNames {
public:
    // GoogleTest calls this for each type in the list, and the index is not needed. Any type other
    // than the first two is named "JsonFile", so a new maker needs its own branch here.
    template <typename T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryStoreMaker>) return "Memory";
        return std::is_same_v<T, SqliteStoreMaker> ? "Sqlite" : "JsonFile";
    }
};
TYPED_TEST_SUITE(PreferenceStoreContract, StoreMakers, StoreNames);

TYPED_TEST(PreferenceStoreContract, AbsentKeysReadTheirDefaults) {
    // The fixture is a template base class, so its members have to be reached through this->.
    PreferenceStore& store = *this->store_;
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", -7), -7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TYPED_TEST(PreferenceStoreContract, WritesAreReadableBeforeAnyFlush) {
    PreferenceStore& store = *this->store_;
    store.SetInt("int", std::numeric_limits<int32_t>::min());
    store.SetFloat("float", 0.1f);
    store.SetString("text", "{\"cells\":[1,2]}");
    EXPECT_EQ(store.GetInt("int", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetFloat("float", 0), 0.1f);
    EXPECT_EQ(store.GetString("text", ""), "{\"cells\":[1,2]}");
    store.SetInt("int", 5);
    EXPECT_EQ(store.GetInt("int", 0), 5) << "a second write replaces the first";
}

// The values would convert easily (1, 1.0f and "1"), which shows that stores do not convert
// between types. The key still exists, so HasKey cannot tell a caller that a typed read will
// succeed.
TYPED_TEST(PreferenceStoreContract, ReadingAsAnotherTypeGivesTheDefaultButTheKeyExists) {
    PreferenceStore& store = *this->store_;
    store.SetInt("int", 1);
    store.SetFloat("float", 1.0f);
    store.SetString("text", "1");
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_TRUE(store.HasKey("int"));
    EXPECT_TRUE(store.HasKey("float"));
    EXPECT_TRUE(store.HasKey("text"));
}

// A key holds one value of one type. The string must replace the integer and not sit beside it, or
// GetInt would still give 3.
TYPED_TEST(PreferenceStoreContract, WritingAnotherTypeChangesTheKeysType) {
    PreferenceStore& store = *this->store_;
    store.SetInt("key", 3);
    store.SetString("key", "three");
    EXPECT_EQ(store.GetInt("key", -1), -1);
    EXPECT_EQ(store.GetString("key", ""), "three");
}

TYPED_TEST(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
    PreferenceStore& store = *this->store_;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Deleting an absent key must do nothing, and must do it quietly, because TearDown counts
    // logged errors.
    store.DeleteKey("never-written");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_EQ(store.GetInt("b", 0), 2);
}

TYPED_TEST(PreferenceStoreContract, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    PreferenceStore& store = *this->store_;
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a", 0), 4);
}

TYPED_TEST(PreferenceStoreContract, FlushSucceedsAndKeepsValuesReadable) {
    PreferenceStore& store = *this->store_;
    EXPECT_TRUE(store.Flush()) << "nothing to write";
    store.SetFloat("f", -0.0f);
    // NaN is not equal to itself, so the check below uses isnan, just as negative zero needs
    // signbit. Comparing with == would fail for the first and prove nothing for the second.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(std::signbit(store.GetFloat("f", 1.0f)));
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0.0f)));
}

// Each call counts, even the second one, which has no new change to write.
TEST(MemoryPreferenceStore, CountsFlushes) {
    MemoryPreferenceStore store;
    store.SetInt("a", 1);
    store.Flush();
    store.Flush();
    EXPECT_EQ(store.flushCount(), 2);
}

TEST(MemoryPreferenceStore, NegativeZeroReplacesZero) {
    // Floats compare by bits, so a sign change is a change (and matters to a dirty set).
    MemoryPreferenceStore store;
    // Put returns whether the stored value changed. The new key gives true, the step from 0.0f to
    // -0.0f gives true although the two compare equal, and writing the same bits again gives
    // false.
    EXPECT_TRUE(store.Put("f", 0.0f));
    EXPECT_TRUE(store.Put("f", -0.0f));
    EXPECT_FALSE(store.Put("f", -0.0f));
    EXPECT_TRUE(std::signbit(store.GetFloat("f", 1.0f)));
}

}  // namespace
}  // namespace engine
