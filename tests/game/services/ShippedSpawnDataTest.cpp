// The spawn data shipped in resources/ must decode and hang together with the shape catalogue.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/board/BlockConfigures.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/RemoteConfigure.h"

namespace Quarn {
namespace {

// Runs a RemoteConfigure on an empty store and collects the error lines logged meanwhile. The
// store is declared before the scene that points to it and so outlives it; the sink captures this
// and is removed before the members go.
class ShippedSpawnData : public ::testing::Test {
protected:
    ShippedSpawnData() {
        PrefsUtils::SetStore(&store);
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
        remote = scene.CreateObject("Remote")->AddComponent<RemoteConfigure>();
    }
    ~ShippedSpawnData() override {
        engine::Log::RemoveSink(sink);
        PrefsUtils::SetStore(nullptr);
    }
    engine::MemoryPreferenceStore store;
    engine::Scene scene{engine::SceneServices{.prefs = &store, .seed = 1}};
    std::vector<std::string> errors;
    int sink = 0;
    RemoteConfigure* remote = nullptr;
};

TEST_F(ShippedSpawnData, DecodesARoadMapForEveryDifficultyWhoseShapesAllExist) {
    // Fills the rules and block groups that the checks below read.
    remote->FetchBlockSpawningData();
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(remote->rulesByDifficulty().size(), 4u);
    // Shape ids count from 1, so the highest valid id equals the number of shapes.
    const int shapeCount = int(BlockConfigures::Default().blocks.size());
    for (const auto& group : remote->blockGroups())
        for (int id : group.childrenIdArray) EXPECT_TRUE(id >= 1 && id <= shapeCount) << "group " << group.id;

    for (int d = 0; d < 4; ++d) {
        const auto& map = *remote->rulesByDifficulty()[size_t(d)];
        EXPECT_EQ(map.difficulty, d);
        // The loop below leaves out the last rule, so two are needed for at least one ordinary
        // span.
        ASSERT_GE(map.rules.size(), 2u);
        int expectedStart = 1;
        for (size_t i = 0; i + 1 < map.rules.size(); ++i) {
            const auto& rule = map.rules[i];
            // Spans follow each other without gaps, and every slot has shapes to draw.
            EXPECT_EQ(rule.startTurn, expectedStart) << "difficulty " << d << " rule " << i;
            EXPECT_GE(rule.endTurn, rule.startTurn);
            // If a rule covers turns 1 to 5, the next must start on 6; a start on 5 or 7 fails as
            // an overlap or a gap.
            expectedStart = rule.endTurn + 1;
            for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(rule.BlockIdsForSlot(slot).empty());
        }
        const auto& last = map.rules.back();
        EXPECT_EQ(last.startTurn, expectedStart);
        EXPECT_LT(last.endTurn, 0) << "the last rule loops back";
        bool repeatsToARuleStart = false;
        // With rules starting on 1, 6 and 11, a repeat on 6 passes and one on 7 fails. The last
        // rule's own start counts too.
        for (const auto& rule : map.rules) repeatsToARuleStart |= rule.startTurn == last.repeatOnTurn;
        EXPECT_TRUE(repeatsToARuleStart) << "difficulty " << d << " loops back to the start of a rule";
    }
}

TEST_F(ShippedSpawnData, EasyDealsOnlySmallFriendlyShapesAtFirst) {
    remote->FetchBlockSpawningData();
    // Index 0 is difficulty 0, as the test above checks, and its first rule covers the opening
    // turns.
    const auto& first = remote->rulesByDifficulty()[0]->rules[0];
    const std::set<int> big = {4, 5, 7, 8, 16, 17, 18, 19, 22};
    for (int slot = 0; slot < 3; ++slot)
        for (int id : first.BlockIdsForSlot(slot)) EXPECT_FALSE(big.count(id)) << "shape " << id;
    EXPECT_GE(first.spawnCountForFit, 1);
}

}  // namespace
}  // namespace Quarn
