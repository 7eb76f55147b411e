#include "game/tutorial/TutorialController.h"

#include "engine/resources/TextResources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"

namespace Quarn {

namespace {
// A target's coordinate: an integer that fits, nothing else.
std::optional<int32_t> TargetCoordinate(const nlohmann::json& target, const char* key) {
    if (!target.is_object()) return std::nullopt;
    auto it = target.find(key);
    if (it == target.end() || !it->is_number_integer()) return std::nullopt;
    return JsonDocument::ToInt32(*it);
}
}  // namespace

void TutorialController::Configure() {
    m_OverlayShown = false;
    m_HandShown = false;
    m_TutorialQueue.clear();
    if (DidShowTutorial()) return;
    for (const char* name : TUTORIAL_FILE_NAME_LIST)
        if (auto step = LoadStep(name)) m_TutorialQueue.push_back(std::move(*step));
}

std::optional<TutorialData> TutorialController::LoadStep(const char* name) {
    std::optional<std::string> text = scene().resources().Load(name);
    if (!text) return std::nullopt;
    std::string error = "not an object";
    nlohmann::json root = JsonDocument::Parse(*text, &error);
    if (!root.is_object()) {
        Logger::e({"Tutorial step is not a JSON object: ", name, error});
        return std::nullopt;
    }
    TutorialData step;
    step.boardData = root.value("board", nlohmann::json::object());
    step.blockData = root.value("blocks", nlohmann::json::object());
    const nlohmann::json targets = root.value("targetPositions", nlohmann::json::array());
    if (!targets.is_array()) {
        Logger::e({"Tutorial step has no target list: ", name});
        return std::nullopt;
    }
    for (const nlohmann::json& t : targets) {
        const auto x = TargetCoordinate(t, "coordX"), y = TargetCoordinate(t, "coordY");
        if (!x || !y) {
            Logger::e({"Tutorial step has a bad target: ", name});
            return std::nullopt;
        }
        step.targetPositions.push_back({*x, *y});
    }
    if (step.targetPositions.empty()) {
        // Nothing could ever be dropped on the step: the player would be stuck on it.
        Logger::e({"Tutorial step has no target cells: ", name});
        return std::nullopt;
    }
    Logger::d("Target: " + targets.dump());
    return step;
}

bool TutorialController::DidShowTutorial() const { return PrefsUtils::GetBool(Consts::PREFS_SHOWN_TUTORIAL, false); }

std::optional<TutorialData> TutorialController::GetTutorial() {
    if (m_TutorialQueue.empty()) return std::nullopt;
    TutorialData step = std::move(m_TutorialQueue.front());
    m_TutorialQueue.pop_front();
    return step;
}

void TutorialController::Show(engine::Vec3 /*targetPos*/, float /*width*/, float /*height*/) { m_OverlayShown = true; }

void TutorialController::Hide() {
    HideHand();
    m_OverlayShown = false;
}

void TutorialController::HideHand() {
    scene().tweens().Kill(kHandAnimationId);
    m_HandShown = false;
}

void TutorialController::AnimateMovingHand(engine::Vec3 /*blockPosition*/) { m_HandShown = true; }

void TutorialController::AnimatePressingHand(engine::Vec3 /*targetPosition*/) { m_HandShown = true; }

void TutorialController::ReleaseMembers() {
    m_TutorialQueue.clear();
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
