/*
 * Builds transform tweens out of the node's own accessors. A shortcut names a getter and setter
 * pair, NodeTo or AxisTo wraps it in two small lambdas, and the TweenManager passed in makes and
 * owns the tween. The shortcuts themselves neither read nor move the node; that happens once the
 * manager runs the tween. The node's address goes along as the target, which is how the manager's
 * target calls find these tweens.
 */
#include "engine/tween/Shortcuts.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Each getter and setter captures the node alone (the accessors are template arguments), so
// it fits std::function's inline storage: making a shortcut allocates the tween, and running
// it allocates nothing.

// A value of the node read through `Get` and written through `Set`.
template <typename T, T (Node::*Get)() const, void (Node::*Set)(T)>
Tween NodeTo(TweenManager& tweens, Node& node, T end, float duration) {
    // The lambdas keep this raw address and do not keep the node alive, so the tween must be
    // killed before the node goes away.
    Node* n = &node;
    return tweens.To([n] { return (n->*Get)(); }, [n](T value) { (n->*Set)(value); }, end, duration).SetTarget(n);
}

// One axis of a node's vector; the other axes keep whatever they hold when each frame writes.
template <Vec3 (Node::*Get)() const, void (Node::*Set)(Vec3), float Vec3::*Axis>
Tween AxisTo(TweenManager& tweens, Node& node, float end, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return (n->*Get)().*Axis; },
            [n](float value) {
                // The whole vector is read again on each write, so x and y tweens can run on one
                // node together: if x has just written (5, 0, 0), a y step to 3 writes (5, 3, 0).
                // A vector captured once would undo the other tween's progress.
                Vec3 v = (n->*Get)();
                v.*Axis = value;
                (n->*Set)(v);
            },
            end, duration)
        .SetTarget(n);
}

}  // namespace

Tween DOMove(TweenManager& tweens, Node& node, Vec3 end, float duration) {
    return NodeTo<Vec3, &Node::position, &Node::SetPosition>(tweens, node, end, duration);
}

Tween DOMoveX(TweenManager& tweens, Node& node, float endX, float duration) {
    return AxisTo<&Node::position, &Node::SetPosition, &Vec3::x>(tweens, node, endX, duration);
}

Tween DOMoveY(TweenManager& tweens, Node& node, float endY, float duration) {
    return AxisTo<&Node::position, &Node::SetPosition, &Vec3::y>(tweens, node, endY, duration);
}

Tween DOLocalMove(TweenManager& tweens, Node& node, Vec3 end, float duration) {
    return NodeTo<Vec3, &Node::localPosition, &Node::SetLocalPosition>(tweens, node, end, duration);
}

Tween DOLocalMoveX(TweenManager& tweens, Node& node, float endX, float duration) {
    return AxisTo<&Node::localPosition, &Node::SetLocalPosition, &Vec3::x>(tweens, node, endX, duration);
}

Tween DOLocalMoveY(TweenManager& tweens, Node& node, float endY, float duration) {
    return AxisTo<&Node::localPosition, &Node::SetLocalPosition, &Vec3::y>(tweens, node, endY, duration);
}

Tween DOScale(TweenManager& tweens, Node& node, float end, float duration) {
    // The Vec3 argument selects the vector overload below, so this does not call itself; 2 becomes
    // (2, 2, 2).
    return DOScale(tweens, node, Vec3{end, end, end}, duration);
}

Tween DOScale(TweenManager& tweens, Node& node, Vec3 end, float duration) {
    return NodeTo<Vec3, &Node::localScale, &Node::SetLocalScale>(tweens, node, end, duration);
}

Tween DOScaleX(TweenManager& tweens, Node& node, float endX, float duration) {
    return AxisTo<&Node::localScale, &Node::SetLocalScale, &Vec3::x>(tweens, node, endX, duration);
}

Tween DOScaleY(TweenManager& tweens, Node& node, float endY, float duration) {
    return AxisTo<&Node::localScale, &Node::SetLocalScale, &Vec3::y>(tweens, node, endY, duration);
}

Tween DORotate(TweenManager& tweens, Node& node, float endDegrees, float duration) {
    return NodeTo<float, &Node::rotation, &Node::SetRotation>(tweens, node, endDegrees, duration);
}

Tween DOLocalRotate(TweenManager& tweens, Node& node, float endDegrees, float duration) {
    return NodeTo<float, &Node::localRotation, &Node::SetLocalRotation>(tweens, node, endDegrees, duration);
}

Tween DOShakePosition(TweenManager& tweens, Node& node, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    Node* n = &node;
    // Local position is used so that a parent moving during the shake still carries the node
    // along.
    return tweens
        .Shake([n] { return n->localPosition(); }, [n](Vec3 p) { n->SetLocalPosition(p); }, duration, strength, vibrato,
               randomness, fadeOut)
        .SetTarget(n);
}

Tween DOShakePosition(TweenManager& tweens, Node& node, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    // A strength of 0.5 becomes (0.5, 0.5, 0), and the zero keeps the shake out of z.
    return DOShakePosition(tweens, node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

}  // namespace engine
