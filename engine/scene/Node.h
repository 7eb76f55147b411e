// Node is the transform of one scene object: a local position, a uniform-or-not scale and a
// rotation about the view axis (degrees, counter-clockwise), placed under an optional parent.
// World values are derived from the parent chain on demand. The scene object owns its node;
// parents and children are borrowed pointers kept consistent by SetParent.
//
// A node remembers whether it or a node below it was moved or re-parented since the mark was
// last cleared, so a canvas can skip its layout when nothing below it has moved. A marked
// node's ancestors are always marked too.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    Affine2 Inverse() const;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

class Node {
public:
    explicit Node(SceneObject* owner) : owner_(owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    SceneObject* sceneObject() const { return owner_; }
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Node* GetChild(int i) const { return children_[size_t(i)]; }
    Node* Find(const char* childName) const;  // direct child by object name
    int siblingIndex() const;
    void SetAsLastSibling();

    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool worldPositionStays = true);

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkMoved();
    }
    Vec3 position() const;  // world
    void SetPosition(Vec3 world);

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }
    Vec3 lossyScale() const;  // product of the scales up the chain

    // Rotation about the view axis in degrees, counter-clockwise positive; not wrapped.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    float rotation() const;  // world
    void SetRotation(float worldDegrees);

    Affine2 localMatrix() const;
    Affine2 worldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    bool IsChildOf(const Node* ancestor) const;

    // Whether this node or one below it moved or was re-parented since ClearMovedBelow.
    bool movedBelow() const { return movedBelow_; }
    // Marks this node and its ancestors, as a move does.
    void MarkMoved() {
        for (Node* n = this; n && !n->movedBelow_; n = n->parent_) n->movedBelow_ = true;
    }
    // Clears the mark of this node and of every node below it.
    void ClearMovedBelow();

private:
    friend class SceneObject;
    friend class Scene;
    void RemoveChild(Node* child);

    SceneObject* owner_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    bool movedBelow_ = true;
};

}  // namespace engine
