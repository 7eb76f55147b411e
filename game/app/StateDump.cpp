#include "game/app/StateDump.h"

#include "engine/scene/Scene.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/match/GameManager.h"

namespace Quarn {

bool IsPlaying(engine::Scene& /*scene*/) {
    // The match state machine arrives with the game scene; until then nothing is in play.
    return false;
}

nlohmann::ordered_json DumpState(engine::Scene& scene) {
    nlohmann::ordered_json doc;
    doc["state"] = nullptr;
    doc["time"] = scene.time().timeSinceLevelLoad();
    if (!GameManager::s_InstanceExists()) return doc;
    Board* board = GameManager::Instance()->board();
    if (!board) return doc;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int x = 0; x < Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Board::GRID_NUMBER; ++y) {
            GridElement* e = board->GetElement(x, y);
            if (!e || !e->IsFilled()) continue;
            cells.push_back({{"x", x}, {"y", y}, {"type", int(e->typeData->type)}, {"star", e->containStar()}});
        }
    engine::Vec3 c00 = board->GetWorldPositionByGridIndex(0, 0);
    doc["board"] = {{"cells", cells}, {"cell00", {{"x", c00.x}, {"y", c00.y}}}};
    return doc;
}

}  // namespace Quarn
