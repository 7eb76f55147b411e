// StateDump is what the automation interface reads from a running game: whether a match is in
// play, and the state document that `dump` and `--dump-state` write.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace Quarn {

bool IsPlaying(engine::Scene& scene);
nlohmann::ordered_json DumpState(engine::Scene& scene);

}  // namespace Quarn
