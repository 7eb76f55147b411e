/*
 * Does the transform maths of the scene tree and moves nodes within it. World values are not
 * stored: each query walks the parent chain, taking x and y through composed 2D matrices, and z,
 * rotation and scale through plain sums and products. The world setters convert to local values
 * against the current parent, so SetParent links the new parent before it calls them. Changes to
 * the tree are reported to the scene, whose root list and hierarchy version must follow.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Since o is applied first, its translation passes through this matrix: scale 2 with tx 1, after a
// shift of tx 3, gives tx = 2 * 3 + 1 = 7.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis leaves nothing to invert; this result sends every point to (-tx,
    // -ty) rather than dividing by zero.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is undone through the inverted linear part: for scale 2 and tx 4, r.a is 0.5
    // and r.tx is -2, so x = 4 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Node* Node::Find(const char* childName) const {
    for (Node* c : children_)
        if (c->owner_->name() == childName) return c;
    return nullptr;
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Node::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    s.push_back(this);
    owner_->scene().HierarchyChanged();
}

void Node::RemoveChild(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    owner_->scene().HierarchyChanged();
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A node placed under itself or a descendant would close a loop, and walks up parent_ would
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    // RemoveChild leaves parent_ alone, so this still tests the old parent.
    bool wasRoot = parent_ == nullptr;
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->RefreshActiveInHierarchy();
    // Marks below this node stay, so the new ancestors are marked whatever this node's mark is.
    movedBelow_ = true;
    if (parent_) parent_->MarkMoved();
    owner_->scene().HierarchyChanged();
    if (wasRoot != (parent_ == nullptr)) owner_->scene().OnRootChanged(owner_, parent_ == nullptr);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Dividing by the new parent's scale keeps the product: world scale 2 under a parent of 4
        // becomes local 0.5. A zero parent scale cannot be divided out, so the world value is
        // stored as it is.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto div = [](float v, float p) { return p == 0 ? v : v / p; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

Vec3 Node::position() const {
    if (!parent_) return localPosition_;
    Vec2 p = parent_->worldMatrix().Apply(localPosition_.xy());
    // Depth adds up along the chain, untouched by any parent's scale or rotation.
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void Node::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec2 p = parent_->worldMatrix().Inverse().Apply(world.xy());
    SetLocalPosition({p.x, p.y, world.z - parent_->position().z});
}

Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (Node* n = parent_; n; n = n->parent_)
        s = {s.x * n->localScale_.x, s.y * n->localScale_.y, s.z * n->localScale_.z};
    return s;
}

float Node::rotation() const {
    float r = localRotation_;
    for (Node* n = parent_; n; n = n->parent_) r += n->localRotation_;
    return r;
}

void Node::SetRotation(float worldDegrees) { localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f); }

Affine2 Node::localMatrix() const {
    return Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Node::worldMatrix() const {
    Affine2 m = localMatrix();
    for (Node* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
    return m;
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec2 p = worldMatrix().Apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec2 p = worldMatrix().Inverse().Apply(world.xy());
    return {p.x, p.y, world.z - position().z};
}

void Node::ClearMovedBelow() {
    movedBelow_ = false;
    // The whole subtree must be cleared: MarkMoved stops at the first marked node, so a mark left
    // below would keep later moves from reaching the ancestors.
    for (Node* child : children_) child->ClearMovedBelow();
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

}  // namespace engine
