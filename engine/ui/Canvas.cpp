/*
 * Flattens the tree below a canvas into a drawing list and keeps the canvas's own node centred on
 * the screen at its scale factor. CollectItems walks depth first, passing tint and raycast state
 * down by value, so what one branch imposes never reaches its siblings. Layout places the canvas
 * node, re-derives the rects below it, then records the screen and scale that layoutCurrent
 * compares on the next call to skip the work.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void CollectBelow(const Node& node, Color tint, bool raycastable, std::vector<CanvasItem>& out, bool isRoot) {
    SceneObject* obj = node.sceneObject();
    if (!obj->activeSelf()) return;
    const auto& comps = obj->components();
    bool hasRect = false;
    // Everything the components impose is gathered before a graphic is pushed, so their order on
    // the object does not matter: a group added after an image still fades it.
    for (const auto& c : comps) {
        Component* comp = c.get();
        switch (comp->canvasRole()) {
            case CanvasRole::Canvas:
                // A disabled inner canvas drops its whole subtree; the root's own flag was already
                // checked by CollectItems.
                if (!isRoot && !comp->enabled()) return;
                break;
            case CanvasRole::Group:
                if (auto* group = static_cast<CanvasGroup*>(comp); group->enabled()) {
                    // Two nested groups at 0.5 leave an alpha of 0.25.
                    tint.a *= group->alpha();
                    raycastable = raycastable && group->blocksRaycasts();
                }
                break;
            case CanvasRole::Button:
                if (auto* button = static_cast<Button*>(comp); button->enabled() && !button->IsInteractable())
                    tint = tint * button->disabledTint();
                break;
            case CanvasRole::RectTransform:
                hasRect = true;
                break;
            case CanvasRole::Graphic:
            case CanvasRole::None:
                break;
        }
    }
    // Without a RectTransform the object's own graphics are skipped, but its children are still
    // visited.
    if (hasRect) {
        for (const auto& c : comps)
            if (c->canvasRole() == CanvasRole::Graphic && c->enabled())
                out.push_back({static_cast<Graphic*>(c.get()), tint, raycastable});
    }
    for (const Node* child : node.children()) CollectBelow(*child, tint, raycastable, out, false);
}

}  // namespace

Canvas* CanvasOf(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->canvasRole() == CanvasRole::Canvas) return static_cast<Canvas*>(c.get());
    return nullptr;
}

Vec2 Canvas::screenSize() const {
    const Screen& s = const_cast<Scene&>(scene()).screen();
    return {float(s.width), float(s.height)};
}

float Canvas::scaleFactor() const {
    auto* scaler = sceneObject().GetComponent<CanvasScaler>();
    float f = scaler ? scaler->ScaleFactorFor(screenSize()) : 1.0f;
    // size() divides by this, so a zero or negative factor becomes 1.
    return f > 0 ? f : 1.0f;
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Rect Canvas::pixelRect() const {
    Vec2 s = screenSize();
    return {0, 0, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    for (Node* n = node().parent(); n; n = n->parent())
        if (CanvasOf(*n->sceneObject())) return false;
    return true;
}

bool Canvas::layoutCurrent() const {
    if (!laidOut_ || node().movedBelow()) return false;
    const float scale = scaleFactor();
    const Vec3 nodeScale = node().localScale();
    return screenSize() == laidOutScreen_ && scale == laidOutScale_ && nodeScale == Vec3{scale, scale, scale} &&
           node().localRotation() == 0;
}

void Canvas::Layout() {
    if (!isRootCanvas() || layoutCurrent()) return;
    Vec2 s = screenSize();
    Vec3 p = node().position();
    // The z is kept; a 1080 by 1920 screen puts the node at (540, 960).
    node().SetPosition({s.x * 0.5f, s.y * 0.5f, p.z});
    node().SetLocalScale(scaleFactor());
    node().SetLocalRotation(0);
    ApplyRectTransforms(node());
    laidOut_ = true;
    laidOutScreen_ = s;
    laidOutScale_ = scaleFactor();
    // Cleared last, so marks left by the placement above cannot make the next layoutCurrent fail.
    node().ClearMovedBelow();
}

void Canvas::CollectItems(std::vector<CanvasItem>& out) const {
    if (!isActiveAndEnabled()) return;
    CollectBelow(node(), Color::White(), true, out, true);
}

}  // namespace engine
