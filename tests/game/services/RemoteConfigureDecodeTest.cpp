/*
 * Feeds RemoteConfigure stored preference texts, good and broken, and checks the block groups and
 * spawn rules it decodes from them. A text that is missing or refused gives way to the shipped
 * resource, which is also written back to the preferences. Groups have to be fetched before rules,
 * because a rule's sides name groups by id and are resolved to block ids while the road map is
 * decoded. The fixture supplies its own shipped files, an in-memory preference store and a
 * captured log, so a test can tell which source was used and why.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/Scene.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/PrefsUtils.h"
#include "game/rules/SpawnRules.h"
#include "game/services/RemoteConfigure.h"

namespace Quarn {
namespace {

using testing_support::ScratchDir;
using testing_support::WriteBytes;

// Covers the forms a group's ids may take: a list, a list with a repeated id, and a bare number
// instead of a string. The count of three is how later tests recognise the shipped groups.
const char* kShippedGroups = R"([{"Id":1,"BlockIds":"1,2,3"},{"Id":2,"BlockIds":"4,5,5"},{"Id":3,"BlockIds":7}])";
// The id 9 marks this road map: no stored text in these tests uses it, so a `spawnRuleId` of 9
// proves the fallback was taken.
const char* kShippedRoadMap = R"({"id":9,"roadmaps":[{"difficulty":0,"road_map":[
    {"Start":1,"End":-1,"Repeat":1,"Interval_spwan_turn":0,"Left":"1","Mid":"1","Right":"1"}]}]})";

// The value QA stored: arrays inside arrays, 80,000 levels deep.
std::string DeeplyNested() { return std::string(80000, '[') + std::string(80000, ']'); }

// A well-formed document made longer than any we accept by trailing blanks.
std::string Padded(const std::string& document) { return document + std::string(JsonDocument::kMaxBytes, ' '); }

// A scene whose shipped resources are this test's own fixtures.
class RemoteConfigureDecode : public ::testing::Test {
protected:
    // Files, store and log sink are in place before the component is created, so anything it reads
    // or logs from then on goes through the fixture.
    RemoteConfigureDecode() {
        WriteBytes(dir.path() / "block_group_data", kShippedGroups);
        WriteBytes(dir.path() / "block_spawn_roadmap", kShippedRoadMap);
        PrefsUtils::SetStore(&store);
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
        engine::Log::SetEcho(false);
        remote = scene.CreateObject("Remote")->AddComponent<RemoteConfigure>();
    }
    // The body runs before the members are destroyed, so the sink goes while `log` still exists,
    // and PrefsUtils lets go of `store` before the store is gone.
    ~RemoteConfigureDecode() override {
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink);
        PrefsUtils::SetStore(nullptr);
    }
    bool Logged(const std::string& fragment) const {
        for (auto& l : log)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // `at` throws when a list is empty, so a decode that produced nothing fails the test instead
    // of reading out of bounds.
    const SpawnByTurnRule& FirstRule() const { return remote->rulesByDifficulty().at(0)->rules.at(0); }

    // The declaration order matters: `resources` is built from the path of `dir`, and `scene` is
    // given pointers to `resources` and `store`. Members are destroyed in reverse, so the scene
    // goes before what it points to.
    ScratchDir dir{"quarn-remote"};
    engine::TextResources resources{dir.path().string()};
    engine::MemoryPreferenceStore store;
    engine::Scene scene{engine::SceneServices{.resources = &resources, .prefs = &store, .seed = 1}};
    std::vector<std::string> log;
    int sink = 0;
    RemoteConfigure* remote = nullptr;
};

TEST_F(RemoteConfigureDecode, IdListsUseTheirDefaultsOnlyWhenNeverWritten) {
    remote->FetchCanFitBlockIdArray();
    remote->FetchUniqueBlockIdInOneSpawnArray();
    EXPECT_EQ(remote->canFitBlockIdArray,
              (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 18, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(remote->uniqueBlockIdInOneSpawnArray, (std::vector<int32_t>{4, 5, 7, 8}));

    // An empty text that was written is a value of its own: it gives an empty list, not the
    // defaults.
    PrefsUtils::SetString(Consts::PREFS_BLOCK_FOR_FIT_STRING, "");
    // Splits into "3", " x", "", "9", "2.5" and "-1". The pieces that are not whole numbers are
    // dropped one by one, so 2.5 does not become 2, and the rest keep their order.
    PrefsUtils::SetString(Consts::PREFS_NOT_MORE_BLOCK_IN_ONE_SPAWN, "3, x,,9,2.5,-1");
    remote->FetchCanFitBlockIdArray();
    remote->FetchUniqueBlockIdInOneSpawnArray();
    EXPECT_TRUE(remote->canFitBlockIdArray.empty());
    EXPECT_EQ(remote->uniqueBlockIdInOneSpawnArray, (std::vector<int32_t>{3, 9, -1}));
}

// Nothing is stored at first, so the shipped text is decoded, then saved under the preference key
// and flushed. The repeated 5 survives in the group.
TEST_F(RemoteConfigureDecode, EmptyGroupTextIsReplacedByTheShippedGroups) {
    remote->FetchBlockGroups();
    ASSERT_EQ(remote->blockGroups().size(), 3u);
    EXPECT_EQ(remote->blockGroups()[1].childrenIdArray, (std::vector<int32_t>{4, 5, 5}));
    EXPECT_EQ(remote->blockGroups()[2].childrenIdArray, (std::vector<int32_t>{7}));  // a bare number
    EXPECT_EQ(PrefsUtils::GetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, ""), kShippedGroups);
    EXPECT_GE(store.flushCount(), 1);
}

TEST_F(RemoteConfigureDecode, BrokenGroupTextIsLoggedAndGivesWayToTheShippedGroups) {
    // Valid JSON of the wrong shape: an object where an array of groups is expected.
    PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, R"({"Id":1})");
    remote->FetchBlockGroups();
    EXPECT_TRUE(Logged("Parse group error: "));
    EXPECT_EQ(remote->blockGroups().size(), 3u);
}

// Left joins {3,6} and {3,8} into 3, 6, 8. Mid names one group, whose repeated 3 stays and so
// keeps its double weight. Right names two, of which 9 is unknown, leaving group 2's ids.
// `leftGroupIds` keeps the text as it was written.
TEST_F(RemoteConfigureDecode, SidesMergeSeveralGroupsIntoASetButKeepOneGroupsWeights) {
    PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS,
                          R"([{"Id":1,"BlockIds":"3,6"},{"Id":2,"BlockIds":"3,8"},{"Id":5,"BlockIds":"3,3,5"}])");
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, R"({"roadmaps":[{"road_map":[
        {"Start":1,"End":5,"Left":"1,2","Mid":"5","Right":"9,2"}]}]})");
    remote->FetchBlockGroups();
    remote->FetchSpawnRules();
    const auto& rule = FirstRule();
    EXPECT_EQ(rule.leftBlockIds, (std::vector<int32_t>{3, 6, 8}));
    EXPECT_EQ(rule.midBlockIds, (std::vector<int32_t>{3, 3, 5}));
    EXPECT_EQ(rule.rightBlockIds, (std::vector<int32_t>{3, 8}));  // group 9 names nothing
    EXPECT_EQ(rule.leftGroupIds, "1,2");
}

TEST_F(RemoteConfigureDecode, DecodesTheDocumentedExample) {
    remote->FetchBlockGroups();
    // Decodes straight from the argument, without going through the preferences. Mid "1,2" joins
    // 1,2,3 with 4,5,5 and the second 5 falls away; -1 from `GetSpawnLimitById` means the id has
    // no limit.
    ASSERT_TRUE(remote->DecodeRules(R"({"id":3,"roadmaps":[{"difficulty":0,"road_map":[
        {"Start":1,"End":10,"Repeat":0,"Interval_spwan_turn":3,"Left":"1","Mid":"1,2","Right":"2","BlockNumber":"4-2,7-1,4-2-1"},
        {"Start":11,"End":-1,"Repeat":5,"Interval_spwan_turn":0,"Left":"2","Mid":"2","Right":"2"}]}]})"));
    EXPECT_EQ(remote->spawnRuleId, 3);
    const auto& rules = remote->rulesByDifficulty().at(0)->rules;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].spawnCountForFit, 3);
    EXPECT_EQ(rules[0].GetSpawnLimitById(4), 2);
    EXPECT_EQ(rules[0].GetSpawnLimitById(7), 1);
    EXPECT_EQ(rules[0].GetSpawnLimitById(1), -1);
    EXPECT_EQ(rules[0].spawnCountLimitByIdArray.size(), 2u);  // 4-2-1 has three parts: ignored
    EXPECT_EQ(rules[0].midBlockIds, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rules[1].endTurn, -1);
    EXPECT_EQ(rules[1].repeatOnTurn, 5);
}

// The distance from INT32_MIN to INT32_MAX is 2^32 - 1, which does not fit in an int, so the turn
// count since the start needs a wider or unsigned type.
TEST_F(RemoteConfigureDecode, ARuleStartingAtTheLowestIntegerCountsItsFitTurnsWithoutOverflow) {
    remote->FetchBlockGroups();
    ASSERT_TRUE(remote->DecodeRules(R"({"id":4,"roadmaps":[{"difficulty":0,"road_map":[
        {"Start":-2147483648,"End":2147483647,"Repeat":0,"Interval_spwan_turn":4,"Left":"1","Mid":"1","Right":"1"}]}]})"));
    const auto& rules = remote->rulesByDifficulty().at(0)->rules;
    ASSERT_EQ(rules.at(0).startTurn, INT32_MIN);
    std::vector<int> fit;
    for (int turn : {INT32_MIN, -5, 0, 1, 4, 6, 8, INT32_MAX}) {
        // `UpdateRule` and `IsFitTurn` work on a copy, so `fit` records the turn as listed
        // whatever happens to `t`.
        int t = turn;
        const SpawnByTurnRule* rule = SpawnRules::UpdateRule(rules, t, {});
        ASSERT_EQ(rule, &rules[0]) << turn;
        if (SpawnRules::IsFitTurn(rule, t)) fit.push_back(turn);
    }
    // 2^31 is a multiple of 4: the fit turns are those of a rule starting at 0.
    EXPECT_EQ(fit, (std::vector<int>{INT32_MIN, 0, 4, 8}));
}

// Three ways to fail: a block limit that is not a number, a text that is not JSON, and a document
// without road maps. The first two are parse errors; the third decodes to nothing and is replaced
// all the same.
TEST_F(RemoteConfigureDecode, ARoadMapThatFailsIsReplacedByTheShippedOne) {
    const std::string bad = R"({"roadmaps":[{"road_map":[{"Start":1,"End":4,"BlockNumber":"4-x"}]}]})";
    for (const std::string& stored : {bad, std::string("not json"), std::string(R"({"id":1})")}) {
        // Cleared every round, so the check after the loop sees the last case's log alone.
        log.clear();
        PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, stored);
        remote->FetchBlockGroups();
        remote->FetchSpawnRules();
        EXPECT_EQ(PrefsUtils::GetString(Consts::PREFS_SPAWN_ROADMAP, ""), kShippedRoadMap) << stored;
        EXPECT_EQ(remote->spawnRuleId, 9) << stored;
        ASSERT_EQ(remote->rulesByDifficulty().size(), 1u) << stored;
    }
    EXPECT_FALSE(Logged("Parse rule error: "));  // the last case decodes, it just holds no road map
    // Stored again because the loop has already replaced it with the shipped text and cleared its
    // log.
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, bad);
    remote->FetchSpawnRules();
    EXPECT_TRUE(Logged("Parse rule error: "));
}

TEST_F(RemoteConfigureDecode, RoadMapsSortByDifficultyAndTheStoredOneIsChosen) {
    // Listed as 2, 0, 1 so that the sorted result cannot be mistaken for document order.
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, R"({"roadmaps":[
        {"difficulty":2,"road_map":[{"Start":1,"End":-1,"Left":"1"}]},
        {"difficulty":0,"road_map":[{"Start":1,"End":-1,"Left":"2"}]},
        {"difficulty":1,"road_map":[{"Start":1,"End":-1,"Left":"3"}]}]})");
    PrefsUtils::SetInt(Consts::PREFS_DIFFICULTY, 1);
    // Fetches groups and rules and picks the current road map in one call, so the difficulty has
    // to be stored beforehand.
    remote->FetchBlockSpawningData();
    std::vector<int32_t> order;
    for (auto& m : remote->rulesByDifficulty()) order.push_back(m->difficulty);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
    ASSERT_NE(remote->pCurrentRule(), nullptr);
    EXPECT_EQ(remote->pCurrentRule()->difficulty, 1);
    EXPECT_TRUE(Logged("Update current spawn rules by difficulty. Difficulty: 1 | From number: 1"));

    // A difficulty without a road map leaves the current one as it was.
    PrefsUtils::SetInt(Consts::PREFS_DIFFICULTY, 5);
    remote->UpdateCurrentSpawnRule();
    EXPECT_EQ(remote->pCurrentRule()->difficulty, 1);
}

// Neither the preferences nor the emptied shipped file offer a group. The shipped road map is
// intact, yet it is not decoded, since its sides would have nothing to refer to.
TEST_F(RemoteConfigureDecode, WithoutGroupsThereAreNoRoadMapsAndNoRules) {
    WriteBytes(dir.path() / "block_group_data", "");
    remote->FetchBlockSpawningData();
    EXPECT_TRUE(remote->blockGroups().empty());
    EXPECT_TRUE(remote->rulesByDifficulty().empty());
    EXPECT_EQ(remote->GetCurrentSpawnRules(), nullptr);
}

// Both texts are well formed, so depth or length alone is the reason for refusal. The long one
// holds a single group: three groups afterwards show that it was not used.
TEST_F(RemoteConfigureDecode, GroupsTooDeepOrTooLongGiveWayToTheShippedGroups) {
    struct Case {
        const char* name;
        std::string stored;
        const char* reason;
    };
    for (const Case& c :
         {Case{"deep", R"([{"Id":1,"BlockIds":)" + DeeplyNested() + "}]", "nests deeper than 64 levels"},
          Case{"long", Padded(R"([{"Id":1,"BlockIds":"9"}])"), "is longer than 1048576 bytes"}}) {
        // Without this the first case's error could satisfy the second case's check.
        log.clear();
        PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, c.stored);
        remote->FetchBlockGroups();
        EXPECT_TRUE(Logged(std::string("Parse group error: the document ") + c.reason)) << c.name;
        EXPECT_EQ(remote->blockGroups().size(), 3u) << c.name;
        EXPECT_EQ(PrefsUtils::GetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, ""), kShippedGroups) << c.name;
    }
}

TEST_F(RemoteConfigureDecode, RoadMapsTooDeepOrTooLongGiveWayToTheShippedOne) {
    struct Case {
        const char* name;
        std::string stored;
        const char* reason;
    };
    // Left open after "Left": so each case supplies the value and the closing brackets. Its id 4
    // differs from the shipped 9, which tells the two road maps apart.
    const std::string rule = R"({"id":4,"roadmaps":[{"road_map":[{"Start":1,"End":-1,"Left":)";
    for (const Case& c : {Case{"deep", rule + DeeplyNested() + "}]}]}", "nests deeper than 64 levels"},
                          Case{"long", Padded(rule + R"("2"}]}]})"), "is longer than 1048576 bytes"}}) {
        log.clear();
        PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, c.stored);
        remote->FetchBlockGroups();
        remote->FetchSpawnRules();
        EXPECT_TRUE(Logged(std::string("Parse rule error: the document ") + c.reason)) << c.name;
        EXPECT_EQ(remote->spawnRuleId, 9) << c.name;
        EXPECT_EQ(PrefsUtils::GetString(Consts::PREFS_SPAWN_ROADMAP, ""), kShippedRoadMap) << c.name;
    }
}

// A number out of range is no decoding failure: the field reads as 0, an error is logged and the
// rest of the document is kept.
TEST_F(RemoteConfigureDecode, NumbersOutsideTheIntegerRangeReadAsZeroWithAnError) {
    PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, R"([{"Id":1e20,"BlockIds":"1"},{"Id":2,"BlockIds":"2"}])");
    remote->FetchBlockGroups();
    ASSERT_EQ(remote->blockGroups().size(), 2u);
    EXPECT_EQ(remote->blockGroups()[0].id, 0);
    EXPECT_EQ(remote->blockGroups()[1].id, 2);

    // The values sit where a plain narrowing would mislead: 4294967297 is 2^32 + 1 and would wrap
    // to 1, 18446744073709551615 would wrap to -1, and -2147483649 is one below the lowest 32-bit
    // integer.
    ASSERT_TRUE(remote->DecodeRules(R"({"id":-1e20,"roadmaps":[{"difficulty":4294967297,"road_map":[
        {"Start":1e300,"End":-2147483649,"Repeat":18446744073709551615,"Interval_spwan_turn":2.5,"Left":"2"}]}]})"));
    EXPECT_EQ(remote->spawnRuleId, 0);
    EXPECT_EQ(remote->rulesByDifficulty().at(0)->difficulty, 0);
    const auto& rule = FirstRule();
    EXPECT_EQ(rule.startTurn, 0);
    EXPECT_EQ(rule.endTurn, 0);
    EXPECT_EQ(rule.repeatOnTurn, 0);
    EXPECT_EQ(rule.spawnCountForFit, 2);  // in range: the fraction is dropped, as always
    EXPECT_EQ(rule.leftBlockIds, (std::vector<int32_t>{2}));
    EXPECT_TRUE(Logged(R"(Remote document: "Id" holds 1e+20, out of the integer range; read as 0)"));
    for (const char* key : {"\"id\"", "\"difficulty\"", "\"Start\"", "\"End\"", "\"Repeat\""})
        EXPECT_TRUE(Logged(key + std::string(" holds "))) << key;
}

// Left "2,1,2,3" takes 9,4,3 from group 2, adds 5 from group 1, nothing from the repeated 2, and 7
// from group 3. The second group with Id 2 is never reached, so its 8 is absent. Right names one
// group and keeps both 5s.
TEST_F(RemoteConfigureDecode, MergingManyGroupsKeepsTheFirstOccurrenceOfEachId) {
    PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS,
                          R"([{"Id":1,"BlockIds":"5,3,5,9"},{"Id":2,"BlockIds":"9,4,3"},{"Id":3,"BlockIds":"7"},)"
                          R"({"Id":2,"BlockIds":"8"}])");
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, R"({"roadmaps":[{"road_map":[
        {"Start":1,"End":5,"Left":"2,1,2,3","Mid":"1,x","Right":"1"}]}]})");
    remote->FetchBlockGroups();
    remote->FetchSpawnRules();
    const auto& rule = FirstRule();
    EXPECT_EQ(rule.leftBlockIds, (std::vector<int32_t>{9, 4, 3, 5, 7}));  // the first group 2 counts
    EXPECT_EQ(rule.midBlockIds, (std::vector<int32_t>{5, 3, 9}));         // two pieces: a set, though one names nothing
    EXPECT_EQ(rule.rightBlockIds, (std::vector<int32_t>{5, 3, 5, 9}));
}

TEST_F(RemoteConfigureDecode, ARoadMapAskingForMoreIdsThanTheBoundGivesWayToTheShippedOne) {
    // A 40 KB text: 1,000 rules each naming a group of 1,100 ids, over a million ids in all.
    std::string ids = "1";
    // The loop starts at 1 because the string already holds one id, which makes 1,100. The ids are
    // equal on purpose: a side naming one group keeps its repeats, so each rule costs the full
    // 1,100.
    for (int i = 1; i < 1100; ++i) ids += ",1";
    PrefsUtils::SetString(Consts::PREFS_SPAWN_BLOCK_GROUPS, R"([{"Id":1,"BlockIds":")" + ids + R"("}])");
    std::string roadMap = R"({"roadmaps":[{"road_map":[)";
    for (int i = 0; i < 1000; ++i) roadMap += std::string(i ? "," : "") + R"({"Start":1,"End":-1,"Left":"1"})";
    // 1,000 rules of 1,100 ids make 1,100,000, over the bound of 1,048,576, which is crossed at
    // the 954th rule. The text itself is far below the length limit, so the count of ids is what
    // refuses it.
    PrefsUtils::SetString(Consts::PREFS_SPAWN_ROADMAP, roadMap + "]}]}");
    remote->FetchBlockGroups();
    remote->FetchSpawnRules();
    EXPECT_TRUE(Logged("Parse rule error: the road maps list more than 1048576 shape ids"));
    EXPECT_EQ(PrefsUtils::GetString(Consts::PREFS_SPAWN_ROADMAP, ""), kShippedRoadMap);
    ASSERT_EQ(remote->rulesByDifficulty().size(), 1u);
    // The shipped road map has one rule, so none of the thousand remains after the refusal.
    EXPECT_EQ(remote->rulesByDifficulty()[0]->rules.size(), 1u);
}

}  // namespace
}  // namespace Quarn
