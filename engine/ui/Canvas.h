// Canvas is a screen-space overlay: the UI elements below its object are drawn after the
// world, canvases in sortingOrder (ties in hierarchy order), each in hierarchy order. Its
// root node sits at the screen centre scaled by the scale factor (from a CanvasScaler on the
// same object, else 1), so canvas units map to screen pixels through ordinary node
// transforms. A disabled canvas draws nothing and takes no pointer. A canvas below another
// canvas is part of the outer one (only its enabled flag counts). Canvases are meant to be
// root objects (or children of unscaled, unrotated ones): the canvas owns its node's placement.
//
// Layout() re-derives every RectTransform below it from the current screen; the Renderer
// calls it every frame and the EventSystem before hit tests. It does the work only when the
// last layout may be stale: a node below the canvas moved or was re-parented, a component was
// added below it, the screen or the scale factor changed, or the canvas node was scaled or
// turned by someone else. Scaling or turning an element below it needs no layout: rects are
// in local units.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;
class Node;

// One graphic of a canvas in drawing order, with what its ancestors impose on it.
struct CanvasItem {
    Graphic* graphic;
    Color tint;        // canvas-group alpha and disabled-button tint
    bool raycastable;  // no group above blocks the pointer
};

class SceneObject;

class Canvas : public Component {
public:
    CanvasRole canvasRole() const override { return CanvasRole::Canvas; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in canvas units (screen size / scale factor).
    Vec2 size() const;
    // The screen rectangle it covers, in pixels.
    Rect pixelRect() const;
    // No ancestor has a canvas.
    bool isRootCanvas() const;

    void Layout();
    // Whether the last layout still holds (Layout would do nothing).
    bool layoutCurrent() const;
    // The canvas's enabled graphics on active objects, in drawing order (appended to `out`).
    void CollectItems(std::vector<CanvasItem>& out) const;

private:
    Vec2 screenSize() const;

    int sortingOrder_ = 0;
    // What the last layout was made for.
    bool laidOut_ = false;
    Vec2 laidOutScreen_{};
    float laidOutScale_ = 0;
};

// The object's (first) canvas, or null.
Canvas* CanvasOf(const SceneObject& object);

}  // namespace engine
