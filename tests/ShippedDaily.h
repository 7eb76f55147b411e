// The daily challenge as the build ships it (the challenge document, the shipped spawn data and
// records), loaded once per test program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/TextResources.h"
#include "game/supply/DailySpawnData.h"

namespace testing_support {

inline const Quarn::DailySpawnData& ShippedDaily() {
    static const Quarn::DailySpawnData data = [] {
        Quarn::DailySpawnData d;
        std::string error;
        EXPECT_TRUE(Quarn::DailySpawnData::Load(engine::TextResources(QUARN_SOURCE_RESOURCES), d, error)) << error;
        return d;
    }();
    return data;
}

}  // namespace testing_support
