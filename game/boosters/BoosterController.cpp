#include "game/boosters/BoosterController.h"

namespace Quarn {

engine::Routine BoosterController::YieldCollectStars(std::vector<engine::Vec3> starPositions) {
    m_CollectedStars += int(starPositions.size());
    co_return;
}

}  // namespace Quarn
