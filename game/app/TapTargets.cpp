/*
 * Finds the things a script can tap by name and where they are on the screen. FindTapTargets
 * collects tagged colliders and UI buttons into one list and marks each as interactive only if a
 * touch at its point would reach it; ChooseTapTarget then picks from that list by name. Positions
 * and flags hold for the moment of the call, so the list has to be built again once frames have
 * run.
 */
#include "game/app/TapTargets.h"

#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInput.h"

namespace Quarn {

namespace {

// Climbs to the topmost ancestor; an object without a parent gives its own name. The reference is
// into that root object and must not outlive it.
const std::string& RootName(const engine::SceneObject& object) {
    const engine::Node* node = &object.node();
    while (node->parent()) node = node->parent();
    return node->sceneObject()->name();
}

// The far edges are outside: with a width of 800, x 799.5 is on the screen and 800 is not.
bool OnScreen(engine::Scene& scene, engine::Vec2 p) {
    const engine::Screen& screen = scene.screen();
    return p.x >= 0 && p.y >= 0 && p.x < float(screen.width) && p.y < float(screen.height);
}

// World touches go to the game only while its input takes them.
bool GameTakesTouch() {
    if (!GameManager::s_InstanceExists()) return false;
    const PlayerInput* input = GameManager::Instance()->input();
    return input && input->initialized() && input->canTouch();
}

void AddWorldTargets(engine::Scene& scene, const engine::Camera& camera, const engine::EventSystem* events,
                     std::vector<TapTarget>& out) {
    const bool touchTaken = GameTakesTouch();
    for (engine::Collider2D* collider : scene.FindObjectsOfType<engine::Collider2D>(true)) {
        const engine::SceneObject& object = collider->sceneObject();
        if (object.tag().empty()) continue;
        TapTarget target;
        target.name = object.tag();
        target.owner = RootName(object);
        target.world = object.node().TransformPoint({collider->offset.x, collider->offset.y, 0});
        target.world.z = 0;
        target.screen = camera.WorldToScreenPoint(target.world).xy();
        // OverlapPoint has to return this very collider, so one that lies under another at its
        // centre is listed but not interactive. The same goes for one covered by UI.
        target.interactive = touchTaken && object.activeInHierarchy() && collider->enabled() &&
                             OnScreen(scene, target.screen) &&
                             scene.physics().OverlapPoint(target.world.xy()).collider == collider &&
                             !(events && events->IsScreenPointOverUI(target.screen));
        out.push_back(std::move(target));
    }
}

void AddUiTargets(engine::Scene& scene, const engine::Camera& camera, const engine::EventSystem* events,
                  std::vector<TapTarget>& out) {
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>(true)) {
        const engine::SceneObject& object = button->sceneObject();
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (!rect) continue;
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        TapTarget target;
        target.name = object.name();
        target.owner = RootName(object);
        target.ui = true;
        // The middle of two opposite corners, whose x and y are taken as screen pixels: (100, 200)
        // and (300, 260) give (200, 230).
        target.screen = ((corners[0] + corners[2]) * 0.5f).xy();
        target.world = camera.ScreenToWorldPoint({target.screen.x, target.screen.y, 0});
        target.interactive = object.activeInHierarchy() && button->IsInteractable() && OnScreen(scene, target.screen) &&
                             events && events->ButtonAt(target.screen) == button;
        out.push_back(std::move(target));
    }
}

}  // namespace

std::vector<TapTarget> FindTapTargets(engine::Scene& scene) {
    std::vector<TapTarget> targets;
    const engine::Camera* camera = scene.mainCamera();
    if (!camera) return targets;
    const engine::EventSystem* events = scene.FindObjectOfType<engine::EventSystem>();
    // From here on a disabled event system is the same as none: no button is interactive, and no
    // world target counts as covered by UI.
    if (events && !events->enabled()) events = nullptr;
    // Where the buttons are now: a screen shown since the last picture has not been laid out
    // yet (headless runs draw only when asked), and its corners would be stale.
    for (engine::Canvas* canvas : scene.FindObjectsOfType<engine::Canvas>()) canvas->Layout();
    AddWorldTargets(scene, *camera, events, targets);
    AddUiTargets(scene, *camera, events, targets);
    return targets;
}

// An interactive target wins over earlier ones of the same name that are not. Failing that, the
// first match is returned, so the caller can tell a target that cannot be tapped now from one that
// is not there, which gives null. The pointer is into `targets` and is good only while that list
// lives unchanged.
const TapTarget* ChooseTapTarget(const std::vector<TapTarget>& targets, const std::string& name) {
    const TapTarget* first = nullptr;
    for (const TapTarget& target : targets) {
        if (target.name != name) continue;
        if (target.interactive) return &target;
        if (!first) first = &target;
    }
    return first;
}

}  // namespace Quarn
