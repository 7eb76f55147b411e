// BlockGroup is a named set of shape ids that spawn rules refer to by id. Ids keep their text
// order and their repeats: a shape listed twice is drawn twice as often.
#pragma once

#include <cstdint>
#include <vector>

namespace Quarn {

struct BlockGroup {
    int32_t id = 0;
    std::vector<int32_t> childrenIdArray;
};

}  // namespace Quarn
