// A remote text is stored only up to a bound: an answer near the service's own size limit must
// not take the room of the player's save in a preference store of bounded size.
#include <gtest/gtest.h>

#include <string>

#include "RemoteFetchWorld.h"
#include "TestFiles.h"
#include "game/foundation/Consts.h"

namespace {

using Quarn::Consts;

TEST(RemoteStoredText, ATextPastTheBoundKeepsTheStoredOneAndOneAtTheBoundIsStored) {
    testing_support::ScratchDir data{"quarn-remote-text"};
    engine::MemoryPreferenceStore store;
    store.SetString(Consts::PREFS_SPAWN_ROADMAP, "stored road map");
    const std::string atBound(64 * 1024, '7');
    const nlohmann::json document = {
        {"block_spawn_roadmap", std::string(900 * 1024, 'x')}, {"fit_block_ids", atBound}, {"difficulty", 2}};
    testing_support::WriteBytes(data.path() / "remote.json", document.dump());
    Quarn::RemoteConfigSettings remote;
    remote.source = Quarn::RemoteConfigSettings::Source::Json;
    remote.url = "file://" + (data.path() / "remote.json").string();

    testing_support::RemoteFetchWorld launch(store, data.path(), remote);
    ASSERT_TRUE(launch.Fetch());
    EXPECT_EQ(store.GetString(Consts::PREFS_SPAWN_ROADMAP, "-"), "stored road map");
    EXPECT_GE(launch.LogIndex("kept the stored one: block_spawn_roadmap"), 0);
    EXPECT_EQ(store.GetString(Consts::PREFS_BLOCK_FOR_FIT_STRING, "-"), atBound);
    EXPECT_EQ(store.GetInt(Consts::PREFS_DIFFICULTY, -1), 2) << "the other values are stored as ever";
}

}  // namespace
