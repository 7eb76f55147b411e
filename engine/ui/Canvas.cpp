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
    for (const auto& c : comps) {
        Component* comp = c.get();
        if (!isRoot) {
            if (auto* nested = dynamic_cast<Canvas*>(comp); nested && !nested->enabled()) return;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(comp); group && group->enabled()) {
            tint.a *= group->alpha();
            raycastable = raycastable && group->blocksRaycasts();
        }
        if (auto* button = dynamic_cast<Button*>(comp); button && button->enabled() && !button->IsInteractable())
            tint = tint * button->disabledTint();
    }
    for (const auto& c : comps) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && obj->GetComponent<RectTransform>()) out.push_back({g, tint, raycastable});
    }
    for (const Node* child : node.children()) CollectBelow(*child, tint, raycastable, out, false);
}

}  // namespace

Vec2 Canvas::screenSize() const {
    const Screen& s = const_cast<Scene&>(scene()).screen();
    return {float(s.width), float(s.height)};
}

float Canvas::scaleFactor() const {
    auto* scaler = sceneObject().GetComponent<CanvasScaler>();
    float f = scaler ? scaler->ScaleFactorFor(screenSize()) : 1.0f;
    return f > 0 ? f : 1.0f;
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Rect Canvas::pixelRect() const {
    Vec2 s = screenSize();
    return {0, 0, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    for (Node* n = node().parent(); n; n = n->parent())
        if (n->sceneObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Layout() {
    if (!isRootCanvas()) return;
    Vec2 s = screenSize();
    Vec3 p = node().position();
    node().SetPosition({s.x * 0.5f, s.y * 0.5f, p.z});
    node().SetLocalScale(scaleFactor());
    node().SetLocalRotation(0);
    ApplyRectTransforms(node());
}

void Canvas::CollectItems(std::vector<CanvasItem>& out) const {
    if (!isActiveAndEnabled()) return;
    CollectBelow(node(), Color::White(), true, out, true);
}

}  // namespace engine
