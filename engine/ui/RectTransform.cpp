/*
 * Sizes are worked out on demand by asking up the parent chain, while positions are written down
 * onto the nodes, parent first. Each setter stores its value and ends in Apply, which marks the
 * node moved, places this element and then everything below it. A root canvas is where the upward
 * questions stop, since it supplies its own size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
constexpr Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransformOf(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->canvasRole() == CanvasRole::RectTransform) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// A nested canvas gives null here, so its element is laid out like any other.
const Canvas* RectTransform::DrivingCanvas() const {
    const Canvas* c = CanvasOf(sceneObject());
    return c && c->isRootCanvas() ? c : nullptr;
}

// Without a UI parent the rectangle is empty, so anchors add nothing and the size is the size
// delta alone.
Rect RectTransform::ParentRect() const {
    Node* parent = node().parent();
    if (!parent) return {};
    SceneObject* p = parent->sceneObject();
    if (auto* rt = RectTransformOf(*p)) return rt->rect();
    if (auto* c = CanvasOf(*p); c && c->isRootCanvas()) {
        Vec2 s = c->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    return {};
}

Vec2 RectTransform::ParentSize() const {
    Rect r = ParentRect();
    return {r.width, r.height};
}

// In a parent 800 wide, anchors at 0 and 1 with a delta of -20 give 780.
Vec2 RectTransform::size() const {
    if (const Canvas* c = DrivingCanvas()) return c->size();
    return Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    Vec2 p = DrivingCanvas() ? Vec2{0.5f, 0.5f} : pivot_;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void RectTransform::ApplySelf() {
    if (DrivingCanvas()) return;  // the canvas places its own root
    // Only x and y are derived; the node's own z is put back unchanged.
    Vec3 local = node().localPosition();
    // Someone moved the node directly: keep that move as part of the anchored position.
    if (applied_ && local.xy() != lastApplied_) anchoredPosition_ += local.xy() - lastApplied_;
    Rect pr = ParentRect();
    // With a parent from -400 to 400, anchors at 0 and 1 and pivot 0.5, the reference point is 0,
    // and the anchored position is added to that.
    Vec2 a0{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    Vec2 a1{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    Vec2 pos = a0 + Mul(a1 - a0, pivot_) + anchoredPosition_;
    node().SetLocalPosition({pos.x, pos.y, local.z});
    lastApplied_ = pos;
    applied_ = true;
}

void RectTransform::Apply() {
    node().MarkMoved();  // the canvas lays out again, whatever this call could place
    ApplySelf();
    ApplyRectTransforms(node());
}

// Apply already walks the element's own children, so the recursion here only passes through nodes
// that have no RectTransform.
void ApplyRectTransforms(Node& node) {
    for (Node* child : node.children()) {
        if (auto* rt = RectTransformOf(*child->sceneObject()))
            rt->Apply();
        else
            ApplyRectTransforms(*child);
    }
}

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    // An explicit position wins over any direct move of the node.
    lastApplied_ = node().localPosition().xy();
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    Apply();
}

// The delta is worked out for the parent's present size: 300 in a stretched 800 gives -500, and
// the element still follows later changes of the parent.
void RectTransform::SetSize(Vec2 s) { SetSizeDelta(s - Mul(ParentSize(), anchorMax_ - anchorMin_)); }

Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

// Offsets 10 and -10 with pivot 0.5 give a delta of -20 and an anchored position of 0. The delta
// must be stored first, because SetAnchoredPosition lays out at once.
void RectTransform::SetOffsets(Vec2 omin, Vec2 omax) {
    sizeDelta_ = omax - omin;
    SetAnchoredPosition(omin + Mul(sizeDelta_, pivot_));
}

void RectTransform::Stretch(float inset) {
    // The anchors are stored without a layout of their own; SetOffsets ends in one that covers
    // them.
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    SetOffsets({inset, inset}, {-inset, -inset});
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    Rect r = rect();
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = node().TransformPoint(Vec3(local[i]));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Affine2 m = node().worldMatrix();
    // A zero determinant, such as from a scale of 0, has no inverse, and a collapsed element
    // cannot be hit.
    if (m.a * m.d - m.b * m.c == 0) return false;
    return rect().Contains(m.Inverse().Apply(screen));
}

// The walk goes on to the top, so with nested canvases the outermost one is returned.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Node* n = &node(); n; n = n->parent())
        if (auto* c = CanvasOf(*n->sceneObject())) found = c;
    return found;
}

}  // namespace engine
