// The overlay store: reads see the base until the overlay writes or deletes a key; the base never
// changes, whatever is written, deleted or flushed on top.
#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/OverlayPreferenceStore.h"

namespace engine {
namespace {

// Puts an overlay on a base that holds one key of each type. The base is filled after the overlay
// is constructed, so these tests also need the overlay to see values set later.
class OverlayPreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_.SetInt("count", 3);
        base_.SetFloat("volume", 0.5f);
        base_.SetString("saved", "board");
    }
    // Called at the end of a test, after top_ has been flushed. The size catches keys that leaked
    // down, such as "new", and a flush count of 0 shows that the overlay's Flush is not passed on.
    void ExpectBaseAsItWas() const {
        EXPECT_EQ(base_.size(), 3u);
        EXPECT_EQ(base_.GetInt("count", 0), 3);
        EXPECT_EQ(base_.GetFloat("volume", 0), 0.5f);
        EXPECT_EQ(base_.GetString("saved", ""), "board");
        EXPECT_EQ(base_.flushCount(), 0);
    }

    // Must stay declared before top_, which is constructed from it. Members are destroyed in
    // reverse order, so the base also outlives the overlay.
    MemoryPreferenceStore base_;
    OverlayPreferenceStore top_{base_};
};

TEST_F(OverlayPreferenceStoreTest, ReadsTheBaseAndKeepsItsOwnWritesOnTop) {
    EXPECT_EQ(top_.GetInt("count", 0), 3);
    EXPECT_EQ(top_.GetFloat("volume", 0), 0.5f);
    EXPECT_EQ(top_.GetString("saved", ""), "board");
    EXPECT_TRUE(top_.HasKey("saved"));
    EXPECT_FALSE(top_.HasKey("missing"));

    top_.SetInt("count", 9);
    top_.SetString("saved", "another board");
    top_.SetFloat("new", 2.0f);
    EXPECT_EQ(top_.GetInt("count", 0), 9);
    EXPECT_EQ(top_.GetString("saved", ""), "another board");
    EXPECT_EQ(top_.GetFloat("new", 0), 2.0f);
    EXPECT_TRUE(top_.Flush());
    ExpectBaseAsItWas();
}

TEST_F(OverlayPreferenceStoreTest, DeletionsHideTheBaseUntilWrittenAgain) {
    top_.DeleteKey("saved");
    EXPECT_FALSE(top_.HasKey("saved"));
    EXPECT_EQ(top_.GetString("saved", "none"), "none");
    EXPECT_EQ(top_.GetInt("count", 0), 3) << "only that key is hidden";
    top_.SetString("saved", "again");
    EXPECT_EQ(top_.GetString("saved", ""), "again");

    // Has to hide "count" and "volume", which the overlay never wrote, as well as drop its own
    // "again".
    top_.DeleteAll();
    EXPECT_FALSE(top_.HasKey("count"));
    EXPECT_FALSE(top_.HasKey("saved"));
    EXPECT_EQ(top_.GetFloat("volume", -1), -1);
    top_.SetInt("count", 1);
    EXPECT_EQ(top_.GetInt("count", 0), 1) << "the store stays usable";
    EXPECT_TRUE(top_.Flush());
    ExpectBaseAsItWas();
}

}  // namespace
}  // namespace engine
