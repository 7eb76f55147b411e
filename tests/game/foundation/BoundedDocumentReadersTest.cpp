// Every reader of a stored or shipped document refuses one nested too deep or too long, and
// falls back as it does for a document that is not JSON at all: the saved board loads nothing,
// the saved tray is kept aside for a fresh one, a tutorial step is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/Scene.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/PrefsUtils.h"
#include "game/supply/SpawnerTestWorld.h"
#include "game/tutorial/TutorialController.h"

namespace Quarn {
namespace {

using testing_support::Rule;
using testing_support::SpawnerTestWorld;

// A well-formed document `body` (an object without its closing brace) made unacceptable.
struct Oversize {
    const char* name;
    // Takes the body up to its last member and adds the closing brace together with the excess, so
    // the useful data in front is the same as in an acceptable document.
    std::string (*close)(const std::string& body);
    // The part of the log message that tells which bound was broken.
    const char* reason;
};

void PrintTo(const Oversize& oversize, std::ostream* os) { *os << oversize.name; }

// Each case breaks one bound only. The deep one is some 160,000 bytes long, far below the size
// limit. The long one is a flat document followed by kMaxBytes spaces, which JSON allows as
// trailing white space, so length alone can be the reason to refuse it.
const Oversize kOversizes[] = {
    {"TooDeep",
     [](const std::string& body) {
         // The added text starts with a comma, so the body must already hold at least one member.
         return body + R"(,"extra":)" + std::string(80000, '[') + std::string(80000, ']') + "}";
     },
     "nests deeper than 64 levels"},
    {"TooLong", [](const std::string& body) { return body + "}" + std::string(JsonDocument::kMaxBytes, ' '); },
     "is longer than 1048576 bytes"},
};

class BoundedDocumentReaders : public testing::TestWithParam<Oversize> {};

TEST_P(BoundedDocumentReaders, TheSavedBoardLoadsNothing) {
    SpawnerTestWorld t;
    // The body asks for cell (1, 1) to be filled. Had any of it been read before the refusal, that
    // cell would show it.
    PrefsUtils::SetString(Consts::PREFS_BOARD_SAVED_DATA,
                          GetParam().close(R"({"grid":[{"coordX":1,"coordY":1,"type":2}])"));
    t.board->LoadBoardData();
    EXPECT_FALSE(t.board->GetElement(1, 1)->IsFilled());
    EXPECT_EQ(t.CountLogged(std::string("Saved board is not JSON; nothing loaded: the document ") + GetParam().reason),
              1);
}

TEST_P(BoundedDocumentReaders, TheSavedTrayIsKeptAsideAndAFreshTrayDealt) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "1,2")});
    // The stored count is 7 and the fresh tray's is 1, so the check on spawnedCount shows that
    // nothing was carried over from the refused text.
    const std::string stored = GetParam().close(R"({"blocks":[{"numberId":5,"type":3}],"spawnedCount":7)");
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, stored);
    t.spawner->LoadSavedBlocks();
    EXPECT_EQ(t.spawner->spawnedCount(), 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(t.spawner->GetBlock(slot), nullptr);
    // Comparing inside EXPECT_TRUE keeps a failure from printing a text that can be over a
    // megabyte long.
    EXPECT_TRUE(PrefsUtils::GetString(BlockSpawner::PREFS_BLOCK_SAVED_DATA_CORRUPT, "") == stored);
    // The tray's own key is emptied once the text is kept under the other key, so the next load
    // does not meet the same document again.
    EXPECT_EQ(t.Saved(), "");
    EXPECT_EQ(t.CountLogged(std::string("saved tray is not a JSON object")), 1);
    EXPECT_EQ(t.CountLogged(GetParam().reason), 1);
}

// Past the integer range a count is held at the nearest end of what a count may be.
TEST(SavedTrayNumbers, CountsOutsideTheIntegerRangeTakeTheNearestEnd) {
    // The world is given a pointer to this catalogue, so it is declared first and outlives the
    // world.
    const BlockConfigures small = testing_support::SmallCatalogue();
    SpawnerTestWorld t({.catalogue = &small});
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA,
                          R"({"blocks":[{"numberId":2,"type":3}],"spawnedCount":7,)"
                          R"("allBlockSpawnedCount":[5000000000,-5000000000,18446744073709551615,1e300]})");
    t.spawner->LoadSavedBlocks();
    // The entries belong to ids 1 to 4 in order: 5000000000 becomes 1000000, -5000000000 becomes
    // 0, and both the largest unsigned 64-bit number and 1e300 become 1000000. A plain cast to int
    // could give a number unrelated to the stored one.
    constexpr int kMaxCount = 1'000'000;
    EXPECT_EQ(t.spawner->GetSpawnDataById(1)->spawnedCountOnARow, kMaxCount);
    EXPECT_EQ(t.spawner->GetSpawnDataById(2)->spawnedCountOnARow, 0);
    EXPECT_EQ(t.spawner->GetSpawnDataById(3)->spawnedCountOnARow, kMaxCount);
    EXPECT_EQ(t.spawner->GetSpawnDataById(4)->spawnedCountOnARow, kMaxCount);
}

// What a tutorial controller queues from the step files Board_Tutorial_1, _2 ... holding `steps`.
struct TutorialLoad {
    int queued = 0;
    std::vector<std::string> log;
    int CountLogged(const std::string& fragment) const {
        return int(std::count_if(log.begin(), log.end(),
                                 [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }
};

TutorialLoad LoadTutorialSteps(const std::vector<std::string>& steps) {
    testing_support::ScratchDir dir{"quarn-tutorial"};
    // File names count from 1, so steps[0] becomes Board_Tutorial_1.
    for (size_t i = 0; i < steps.size(); ++i)
        testing_support::WriteBytes(dir.path() / ("Board_Tutorial_" + std::to_string(i + 1)), steps[i]);
    engine::TextResources resources{dir.path().string()};
    engine::MemoryPreferenceStore store;
    // PrefsUtils keeps a pointer to this local store, so it is set back to null before the
    // function returns.
    PrefsUtils::SetStore(&store);
    TutorialLoad result;
    // The sink writes into the local result by reference and must be removed before that goes out
    // of scope.
    const int sink =
        engine::Log::AddSink([&result](engine::LogLevel, std::string_view m) { result.log.emplace_back(m); });
    engine::Log::SetEcho(false);
    {
        // The inner block ends the scene while the store, the resources and the sink are still
        // there. The queue length is read inside it because the controller goes with the scene.
        engine::Scene scene{engine::SceneServices{.resources = &resources, .prefs = &store, .seed = 1}};
        auto* tutorial = scene.CreateObject("Tutorial")->AddComponent<TutorialController>();
        tutorial->Configure();
        result.queued = tutorial->pTutorialQueueCount();
    }
    engine::Log::SetEcho(true);
    engine::Log::RemoveSink(sink);
    PrefsUtils::SetStore(nullptr);
    return result;
}

// A playable step without its closing brace.
std::string StepBody(const std::string& coordX = "4") {
    // The coordinate is pasted in as raw text, so a caller can try spellings such as 4.0 that an
    // int parameter could not carry.
    return R"({"board":{"grid":[]},"blocks":{"blocks":[{"numberId":-1},{"numberId":1},{"numberId":-1}]},)"
           R"("targetPositions":[{"coordX":)" +
           coordX + R"(,"coordY":4}])";
}

TEST_P(BoundedDocumentReaders, ATutorialStepIsSkipped) {
    // The refused step comes first and a good one second: a queue of 1 shows that loading goes on
    // past the skipped step.
    const TutorialLoad load = LoadTutorialSteps({GetParam().close(StepBody()), StepBody() + "}"});
    EXPECT_EQ(load.queued, 1);
    EXPECT_EQ(load.CountLogged(std::string("Tutorial step is not a JSON object:  Board_Tutorial_1 the document ") +
                               GetParam().reason),
              1);
}

TEST(TutorialStepTargets, ACoordinateOutsideTheIntegerRangeIsABadTarget) {
    // 4294967300 is 2^32 + 4, so cutting it to 32 bits would give 4, the very coordinate of a good
    // step, and the mistake would pass unseen. The second step has the right value written as a
    // real number, and only the third is queued.
    const TutorialLoad load =
        LoadTutorialSteps({StepBody("4294967300") + "}", StepBody("4.0") + "}", StepBody() + "}"});
    EXPECT_EQ(load.queued, 1);
    EXPECT_EQ(load.CountLogged("Tutorial step has a bad target:  Board_Tutorial_1"), 1);
    EXPECT_EQ(load.CountLogged("Tutorial step has a bad target:  Board_Tutorial_2"), 1);  // integers only, as before
}

INSTANTIATE_TEST_SUITE_P(Documents, BoundedDocumentReaders, testing::ValuesIn(kOversizes), testing_support::CaseName());

}  // namespace
}  // namespace Quarn
