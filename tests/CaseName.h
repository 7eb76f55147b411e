// Readable names for parameterised cases. A case record carries a `name` made of [A-Za-z0-9_]
// and a `PrintTo` that prints it; INSTANTIATE_TEST_SUITE_P passes CaseName() so the test's name
// and gtest's "GetParam() = ..." both show that name, stable across runs, instead of raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace testing_support
