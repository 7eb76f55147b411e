#include "engine/platform/Sharer.h"

namespace engine {

Sharer::~Sharer() = default;

}  // namespace engine
