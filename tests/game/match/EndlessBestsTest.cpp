// The player's own best endless scores: the high score from before the list is kept as its first
// entry, results are kept best first and ten at most, and a stored list out of form loses only
// the entries that are.
#include "game/match/EndlessBests.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"

namespace Quarn {
void PrintTo(const EndlessBests::Entry& e, std::ostream* os) { *os << e.score << " on '" << e.date << "'"; }
}  // namespace Quarn

namespace {

using Quarn::EndlessBests;
using Entry = EndlessBests::Entry;

class EndlessBestsTest : public testing::Test {
protected:
    void SetUp() override {
        Quarn::PrefsUtils::SetStore(&store);
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        Quarn::PrefsUtils::SetStore(nullptr);
    }
    engine::MemoryPreferenceStore store;
};

TEST_F(EndlessBestsTest, TheEarlierHighScoreStaysAndResultsKeepTheTenBestFirst) {
    store.SetInt(Quarn::Consts::PREFS_HIGH_SCORE, 700);
    EXPECT_EQ(EndlessBests::Load(), (std::vector<Entry>{{700, ""}}));
    EndlessBests::Record(300, "2027-01-02");
    EndlessBests::Record(900, "2027-01-03");
    EndlessBests::Record(0, "2027-01-03");  // a match that scored nothing is no result
    EXPECT_EQ(EndlessBests::Load(), (std::vector<Entry>{{900, "2027-01-03"}, {700, ""}, {300, "2027-01-02"}}));
    for (int i = 1; i <= 12; ++i) EndlessBests::Record(100 * i, "2027-01-04");
    const std::vector<Entry> kept = EndlessBests::Load();
    ASSERT_EQ(kept.size(), EndlessBests::kMaxEntries);
    EXPECT_EQ(kept.front(), (Entry{1200, "2027-01-04"}));
    EXPECT_EQ(kept[3], (Entry{900, "2027-01-03"})) << "of equal scores the earlier stays above";
    EXPECT_EQ(kept[4], (Entry{900, "2027-01-04"}));
    EXPECT_EQ(kept.back(), (Entry{500, "2027-01-04"}));
    EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_HIGH_SCORE, 0), 700) << "the high score key is the score's own";
}

TEST_F(EndlessBestsTest, AStoredListOutOfFormLosesOnlyTheEntriesThatAre) {
    store.SetString(EndlessBests::PREFS_ENDLESS_BESTS,
                    R"([{"score": 50, "date": "2027-01-01"}, {"score": -5, "date": "2027-01-01"},
                        {"score": 1e12, "date": ""}, {"score": 40, "date": "2027-02-30"}, {"score": "9"}, 7,
                        {"score": 60, "date": ""}])");
    EXPECT_EQ(EndlessBests::Load(), (std::vector<Entry>{{60, ""}, {50, "2027-01-01"}}));
    store.SetString(EndlessBests::PREFS_ENDLESS_BESTS, "[[[[[[[[1]]]]]]]]");
    EXPECT_TRUE(EndlessBests::Load().empty());
    EndlessBests::Record(10, "2027-01-05");
    EXPECT_EQ(EndlessBests::Load(), (std::vector<Entry>{{10, "2027-01-05"}}));
}

}  // namespace
