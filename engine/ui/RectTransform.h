// RectTransform places a UI element inside its parent's rectangle: two anchors (normalised
// points of the parent rectangle; apart they stretch the element), the pivot (normalised
// point of the element that sits at the anchored position), the anchored position (pivot
// offset from the anchors' reference point, canvas units) and the size delta (size minus the
// anchors' span). rect() is the element's rectangle in its own local units around its pivot.
//
// The rule that makes UI and world meet: a RectTransform DERIVES its node's local position
// from these values, and a canvas puts its root node at the screen centre scaled by its scale
// factor, so node().position() of any UI element is its position in screen pixels. The
// setters re-derive the element and its UI children at once; Canvas::Layout re-derives the
// whole canvas when something below it moved (the Renderer asks every frame, the EventSystem
// before hit tests). If other code moves the node directly, the anchored position follows that
// move at the next layout.
// The object owns the component; a root canvas drives its own RectTransform (full screen).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class Node;
class SceneObject;

class RectTransform : public Component {
public:
    CanvasRole canvasRole() const override { return CanvasRole::RectTransform; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 pivot() const { return pivot_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetPivot(Vec2 v);
    // The size, keeping the anchors (sets the size delta).
    void SetSize(Vec2 size);
    // Edges relative to the anchors: offsetMin = rect min - anchorMin corner, offsetMax likewise.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Stretches over the whole parent with the given inset on every side.
    void Stretch(float inset = 0);

    // The rectangle in local units (canvas units), relative to the pivot.
    Rect rect() const;
    Vec2 size() const;
    // Corners in screen pixels: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // Whether a screen point falls inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;

    // The root canvas this element belongs to (nearest ancestor canvas), or null.
    Canvas* canvas() const;

    // Re-derives this node's local position from the parent's rectangle, then its children's.
    void Apply();

private:
    friend class Canvas;
    void ApplySelf();
    Vec2 ParentSize() const;
    Rect ParentRect() const;
    const Canvas* DrivingCanvas() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 lastApplied_{};  // the local position this component last put on the node
    bool applied_ = false;
};

// The object's (first) RectTransform, or null.
RectTransform* RectTransformOf(const SceneObject& object);

// Re-derives every RectTransform below `node` (UI children of a non-UI node included).
void ApplyRectTransforms(Node& node);

}  // namespace engine
