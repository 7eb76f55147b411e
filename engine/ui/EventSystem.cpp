/*
 * Finds the UI under a screen point and turns touches into button presses and clicks. The queries
 * share Raycast, which takes canvases topmost first from CollectCanvases, brings their layout up
 * to date and offers hits front to back until the functor returns true. Update follows one press
 * per finger from Began to its end, storing the object's id beside the button pointer for liveness
 * checks. canvases_ and items_ are scratch lists refilled by each query, so a functor given to
 * Raycast must not start another one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Switched-off ones too: a query skips them, so switching objects on and off (as a drag does
// every frame) needs no new walk.
void FindRootCanvases(Node& node, std::vector<Canvas*>& out) {
    SceneObject* obj = node.sceneObject();
    if (auto* c = CanvasOf(*obj)) {
        out.push_back(c);
        // The walk stops here: a canvas further down is part of this one, and its graphics come
        // out of the same CollectItems call.
        return;
    }
    for (Node* child : node.children()) FindRootCanvases(*child, out);
}

// Climbs from the hit object to the nearest enabled button, so a tap on a label inside a button
// counts for the button. The canvas test comes second, so a button on the canvas object itself is
// found but none above it.
Button* ButtonOf(SceneObject* obj) {
    for (Node* n = &obj->node(); n; n = n->parent()) {
        if (auto* b = n->sceneObject()->GetComponent<Button>(); b && b->enabled()) return b;
        if (CanvasOf(*n->sceneObject())) break;
    }
    return nullptr;
}

}  // namespace

void EventSystem::CollectCanvases() const {
    // Every query asks (the match's input once a frame), and a walk of the whole tree would be
    // most of a frame's work while a piece is dragged.
    const uint64_t version = scene().hierarchyVersion();
    // The flag forces the first walk whatever the version starts at. The cached raw pointers
    // depend on the version changing whenever a canvas comes or goes.
    if (!rootCanvasesKnown_ || version != rootCanvasesVersion_) {
        rootCanvases_.clear();
        for (SceneObject* root : const_cast<Scene&>(scene()).roots()) FindRootCanvases(root->node(), rootCanvases_);
        rootCanvasesVersion_ = version;
        rootCanvasesKnown_ = true;
    }
    // Sorting a copy leaves the cache in hierarchy order; reversing the cache itself would flip
    // ties on every other query.
    canvases_.assign(rootCanvases_.begin(), rootCanvases_.end());
    // Topmost first: higher sorting order, then later in the hierarchy. An insertion sort:
    // stable, and it allocates nothing for the few canvases a scene has.
    std::reverse(canvases_.begin(), canvases_.end());
    // Only a strictly lower order is passed, so ties stay later-first. A, B, C with orders 5, 0, 5
    // reverse to C, B, A and end as C, A, B.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder() < canvases_[j]->sortingOrder(); --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

template <class Fn>
bool EventSystem::Raycast(Vec2 screen, Fn&& fn) const {
    CollectCanvases();
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled()) continue;
        auto* raycaster = canvas->sceneObject().GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->enabled()) continue;
        canvas->Layout();
        items_.clear();
        canvas->CollectItems(items_);
        // Backwards through the drawing order, so what is drawn on top is tested first.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!it->raycastable || !it->graphic->raycastTarget()) continue;
            RectTransform* rt = RectTransformOf(it->graphic->sceneObject());
            if (rt && rt->ContainsScreenPoint(screen) &&
                fn(RaycastResult{&it->graphic->sceneObject(), it->graphic, canvas}))
                return true;
        }
    }
    return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> out;
    Raycast(screen, [&](const RaycastResult& r) {
        out.push_back(r);
        // Never stops the search, so hits are gathered from topmost to lowest.
        return false;
    });
    return out;
}

bool EventSystem::IsScreenPointOverUI(Vec2 screen) const {
    return Raycast(screen, [](const RaycastResult&) { return true; });
}

bool EventSystem::PointerPosition(int fingerId, Vec2& out) const {
    Input& input = const_cast<Scene&>(scene()).input();
    int finger = fingerId == kMousePointer ? Input::kMouseFinger : fingerId;
    if (const Touch* t = input.FindTouch(finger)) {
        out = t->position;
        return true;
    }
    // The mouse has a position even without a touch; any other finger that is not down leaves
    // `out` unchanged.
    if (finger == Input::kMouseFinger) {
        out = input.mousePosition();
        return true;
    }
    return false;
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
    Vec2 p;
    return PointerPosition(fingerId, p) && IsScreenPointOverUI(p);
}

Button* EventSystem::ButtonAt(Vec2 screen) const {
    Button* found = nullptr;
    Raycast(screen, [&](const RaycastResult& r) {
        found = ButtonOf(r.gameObject);
        // Ends at the topmost hit even if it belongs to no button, so a panel lying over a button
        // blocks it.
        return true;
    });
    return found;
}

// The result points into presses_ and holds only until that list changes.
EventSystem::Press* EventSystem::FindPress(int fingerId) {
    for (Press& p : presses_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

// Asks by id, because p.button must not be followed once its object is gone.
bool EventSystem::Alive(const Press& p) const { return const_cast<Scene&>(scene()).IsAlive(p.objectId); }

void EventSystem::Update() {
    // Presses of objects destroyed since last frame are forgotten.
    std::erase_if(presses_, [&](const Press& p) { return !Alive(p); });
    Input& input = scene().input();
    for (const Touch& t : input.touches()) {
        Press* press = FindPress(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                if (press) break;
                Button* b = ButtonAt(t.position);
                if (b && b->IsInteractable() && b->isActiveAndEnabled()) {
                    b->PointerDown();
                    presses_.push_back({t.fingerId, b, b->sceneObject().id()});
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (press) press->button->PointerOver(ButtonAt(t.position) == press->button);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                if (!press) break;
                Button* b = press->button;
                // Decided before PointerUp, while the press is still in place. The press is then
                // erased before Click, because a listener may destroy the button or disable this
                // system, which clears presses_; neither b nor press is used afterwards.
                bool click = t.phase == TouchPhase::Ended && ButtonAt(t.position) == b && b->IsInteractable() &&
                             b->isActiveAndEnabled();
                b->PointerUp();
                std::erase_if(presses_, [&](const Press& p) { return p.fingerId == t.fingerId; });
                if (click) b->Click();
                break;
            }
        }
    }
    // A press whose finger vanished without an end (focus lost) is released without a click.
    std::erase_if(presses_, [&](const Press& p) {
        if (input.FindTouch(p.fingerId)) return false;
        p.button->PointerUp();
        return true;
    });
}

void EventSystem::OnDisable() {
    // Objects may have been destroyed since the last Update pruned the list, so each press is
    // checked before its button is touched.
    for (Press& p : presses_)
        if (Alive(p)) p.button->PointerUp();
    presses_.clear();
}

}  // namespace engine
