// The install identifier: random, made once and kept in the store, and what the game manager
// gives the crash reports as the user identifier (never anything read from the machine).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../scene/GamePlayWorld.h"
#include "FakeServices.h"
#include "TestFiles.h"
#include "engine/prefs/CrashLog.h"
#include "game/foundation/Logger.h"
#include "game/services/InstallId.h"

namespace {

using Quarn::InstallId::GetOrCreate;
using Quarn::InstallId::IsWellFormed;

TEST(InstallId, IsARandomVersionFourUuidMadeOnceAndKept) {
    engine::MemoryPreferenceStore store;
    Quarn::PrefsUtils::SetStore(&store);
    const std::string id = GetOrCreate();
    EXPECT_TRUE(IsWellFormed(id)) << id;
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    EXPECT_EQ(GetOrCreate(), id);
    EXPECT_EQ(store.GetString(Quarn::InstallId::kPrefsKey, ""), id);
    EXPECT_NE(Quarn::InstallId::Make(), id);
    store.SetString(Quarn::InstallId::kPrefsKey, "not-an-id");
    EXPECT_NE(GetOrCreate(), "not-an-id") << "a damaged one is replaced";
    Quarn::PrefsUtils::SetStore(nullptr);
}

TEST(InstallId, IsTheCrashReportsUserIdentifierAcrossLaunches) {
    testing_support::ScratchDir dir;
    testing_support::ScopedServices services;
    engine::CrashLog crashLog(dir.path());
    Quarn::Logger::SetCrashLog(&crashLog);
    engine::MemoryPreferenceStore store;
    std::string first;
    for (int launch = 0; launch < 2; ++launch) {
        testing_support::GamePlayWorld g(store);
        // The launch is counted once the game scene starts, after the art is ready.
        for (int frame = 0; frame < 600 && testing_support::ReadBytes(crashLog.keysFile()).empty(); ++frame)
            g.w.Step(1);
        const auto keys = nlohmann::json::parse(testing_support::ReadBytes(crashLog.keysFile()));
        if (launch == 0) first = keys["user_id"];
        EXPECT_EQ(keys["user_id"], first);
    }
    EXPECT_TRUE(IsWellFormed(first)) << first;
    EXPECT_EQ(store.GetString(Quarn::InstallId::kPrefsKey, ""), first);
    Quarn::Logger::SetCrashLog(nullptr);
}

}  // namespace
