/*
 * Checks the static preferences calls against an in-memory store: which of them reach the store,
 * how a boolean is read back from an integer, and what happens with no store set. The fixture
 * installs its own store through SetStore before each test and puts the earlier one back
 * afterwards. Some checks write through PrefsUtils and read store_ directly, which shows that the
 * value really landed there under the expected key.
 */
#include "game/foundation/PrefsUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/foundation/Consts.h"

namespace Quarn {
namespace {

class PrefsUtilsTest : public ::testing::Test {
protected:
    // The store in use is shared by the whole process, so the earlier pointer is kept for
    // TearDown. Without that, a later test could reach this store_ after its fixture is destroyed.
    void SetUp() override {
        previous_ = PrefsUtils::GetStore();
        PrefsUtils::SetStore(&store_);
    }
    void TearDown() override { PrefsUtils::SetStore(previous_); }

    engine::MemoryPreferenceStore store_;
    engine::PreferenceStore* previous_ = nullptr;
};

TEST_F(PrefsUtilsTest, BooleansAreStoredAsOneAndZero) {
    PrefsUtils::SetBool(Consts::PREFS_SHOWN_TUTORIAL, true);
    EXPECT_EQ(PrefsUtils::GetInt(Consts::PREFS_SHOWN_TUTORIAL, 0), 1);
    PrefsUtils::SetBool(Consts::PREFS_SOUND_SWITCH, false);
    // The default of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(store_.GetInt(Consts::PREFS_SOUND_SWITCH, -1), 0);
}

struct BoolReadCase {
    const char* name;
    bool write;  // whether an integer is stored first
    int32_t stored;
    // In the cases that store a value this is the opposite of `expected`, so a read that wrongly
    // fell back to it would fail.
    bool defaultValue;
    bool expected;
    friend void PrintTo(const BoolReadCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsUtilsBoolReadTest : public PrefsUtilsTest, public ::testing::WithParamInterface<BoolReadCase> {};

TEST_P(PrefsUtilsBoolReadTest, OnlyAStoredOneReadsTrue) {
    const BoolReadCase& c = GetParam();
    if (c.write) PrefsUtils::SetInt("key", c.stored);
    EXPECT_EQ(PrefsUtils::GetBool("key", c.defaultValue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsUtilsBoolReadTest,
                         ::testing::Values(BoolReadCase{"One", true, 1, false, true},
                                           BoolReadCase{"Zero", true, 0, true, false},
                                           BoolReadCase{"TwoIsFalse", true, 2, true, false},
                                           BoolReadCase{"MinusOneIsFalse", true, -1, true, false},
                                           BoolReadCase{"AbsentTrueDefault", false, 0, true, true},
                                           BoolReadCase{"AbsentFalseDefault", false, 0, false, false}),
                         testing_support::CaseName());

TEST_F(PrefsUtilsTest, AKeyOfAnotherTypeReadsAsTheBooleanDefault) {
    // The float 1.0 does not count as a stored one. Both defaults are tried, since one alone could
    // not tell the default from a fixed answer.
    PrefsUtils::SetFloat("key", 1.0f);
    EXPECT_TRUE(PrefsUtils::GetBool("key", true));
    EXPECT_FALSE(PrefsUtils::GetBool("key", false));
}

TEST_F(PrefsUtilsTest, PassesEveryCallStraightToTheStore) {
    PrefsUtils::SetInt(Consts::PREFS_HIGH_SCORE, 1200);
    PrefsUtils::SetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, 12.5f);
    PrefsUtils::SetString(Consts::PREFS_BOARD_SAVED_DATA, "{}");
    PrefsUtils::SetInt(std::string(Consts::PREFS_WATCHED_VIDEO_TODAY) + "_admob", 2);
    EXPECT_EQ(store_.GetInt("prefs_high_score", 0), 1200);
    EXPECT_EQ(PrefsUtils::GetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, 0), 12.5f);
    EXPECT_EQ(PrefsUtils::GetString(Consts::PREFS_BOARD_SAVED_DATA, "none"), "{}");
    EXPECT_EQ(store_.GetInt("prefs_watched_video_today_admob", 0), 2);
    // Reading an absent key gives the default without creating the key, which HasKey then
    // confirms.
    EXPECT_EQ(PrefsUtils::GetInt(Consts::PREFS_BOMB_COUNT, 1), 1);
    EXPECT_FALSE(PrefsUtils::HasKey(Consts::PREFS_BOMB_COUNT));

    PrefsUtils::DeleteKey(Consts::PREFS_HIGH_SCORE);
    EXPECT_FALSE(store_.HasKey("prefs_high_score"));
    EXPECT_TRUE(PrefsUtils::HasKey(Consts::PREFS_BOARD_SAVED_DATA));
    EXPECT_EQ(store_.flushCount(), 0) << "no call flushes but Save";
    PrefsUtils::Save();
    EXPECT_EQ(store_.flushCount(), 1);
    PrefsUtils::DeleteAll();
    EXPECT_EQ(store_.size(), 0u);
}

TEST_F(PrefsUtilsTest, WithoutAStoreNothingIsKeptAndOneWarningIsLogged) {
    PrefsUtils::SetStore(nullptr);
    std::vector<std::string> warnings;
    engine::Log::SetEcho(false);
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    // Six calls run without a store from here on, and together they may log a single warning.
    PrefsUtils::SetBool("key", true);
    EXPECT_FALSE(PrefsUtils::HasKey("key"));
    EXPECT_TRUE(PrefsUtils::GetBool("key", true));
    EXPECT_EQ(PrefsUtils::GetString("key", "d"), "d");
    PrefsUtils::Save();
    PrefsUtils::DeleteAll();
    // The sink writes to the local `warnings`, so it has to go before that vector does.
    engine::Log::RemoveSink(sink);
    engine::Log::SetEcho(true);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace Quarn
