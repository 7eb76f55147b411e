// Builders for UI test scenes: a canvas (optionally scaled, with a raycaster) and elements
// with a RectTransform under it.
#pragma once

#include "TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline engine::SceneObject* MakeCanvas(TestWorld& world, int sortingOrder = 0, bool raycaster = true) {
    engine::SceneObject* o = world.Create("Canvas");
    o->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    o->AddComponent<engine::RectTransform>();
    if (raycaster) o->AddComponent<engine::GraphicRaycaster>();
    return o;
}

// An element with point anchors at `anchor`, centred pivot, at `position` with `size`.
inline engine::RectTransform* MakeElement(TestWorld& world, engine::SceneObject* parent, engine::Vec2 anchor,
                                          engine::Vec2 position, engine::Vec2 size, const char* name = "Element") {
    engine::SceneObject* o = world.Create(name, &parent->node());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

}  // namespace testing_support
