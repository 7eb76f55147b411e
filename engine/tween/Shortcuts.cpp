#include "engine/tween/Shortcuts.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Each getter and setter captures the node alone, so it fits std::function's inline storage:
// making a shortcut allocates the tween, and running it allocates nothing.

Tween DOMove(TweenManager& tweens, Node& node, Vec3 end, float duration) {
    Node* n = &node;
    return tweens.To([n] { return n->position(); }, [n](Vec3 p) { n->SetPosition(p); }, end, duration).SetTarget(n);
}

Tween DOMoveX(TweenManager& tweens, Node& node, float endX, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return n->position().x; },
            [n](float x) {
                Vec3 p = n->position();
                n->SetPosition({x, p.y, p.z});
            },
            endX, duration)
        .SetTarget(n);
}

Tween DOMoveY(TweenManager& tweens, Node& node, float endY, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return n->position().y; },
            [n](float y) {
                Vec3 p = n->position();
                n->SetPosition({p.x, y, p.z});
            },
            endY, duration)
        .SetTarget(n);
}

Tween DOLocalMove(TweenManager& tweens, Node& node, Vec3 end, float duration) {
    Node* n = &node;
    return tweens.To([n] { return n->localPosition(); }, [n](Vec3 p) { n->SetLocalPosition(p); }, end, duration)
        .SetTarget(n);
}

Tween DOLocalMoveX(TweenManager& tweens, Node& node, float endX, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return n->localPosition().x; },
            [n](float x) {
                Vec3 p = n->localPosition();
                n->SetLocalPosition({x, p.y, p.z});
            },
            endX, duration)
        .SetTarget(n);
}

Tween DOLocalMoveY(TweenManager& tweens, Node& node, float endY, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return n->localPosition().y; },
            [n](float y) {
                Vec3 p = n->localPosition();
                n->SetLocalPosition({p.x, y, p.z});
            },
            endY, duration)
        .SetTarget(n);
}

Tween DOScale(TweenManager& tweens, Node& node, float end, float duration) {
    return DOScale(tweens, node, Vec3{end, end, end}, duration);
}

Tween DOScale(TweenManager& tweens, Node& node, Vec3 end, float duration) {
    Node* n = &node;
    return tweens.To([n] { return n->localScale(); }, [n](Vec3 s) { n->SetLocalScale(s); }, end, duration)
        .SetTarget(n);
}

Tween DOScaleX(TweenManager& tweens, Node& node, float endX, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return n->localScale().x; },
            [n](float x) {
                Vec3 s = n->localScale();
                n->SetLocalScale(Vec3{x, s.y, s.z});
            },
            endX, duration)
        .SetTarget(n);
}

Tween DOScaleY(TweenManager& tweens, Node& node, float endY, float duration) {
    Node* n = &node;
    return tweens
        .To([n] { return n->localScale().y; },
            [n](float y) {
                Vec3 s = n->localScale();
                n->SetLocalScale(Vec3{s.x, y, s.z});
            },
            endY, duration)
        .SetTarget(n);
}

Tween DORotate(TweenManager& tweens, Node& node, float endDegrees, float duration) {
    Node* n = &node;
    return tweens.To([n] { return n->rotation(); }, [n](float d) { n->SetRotation(d); }, endDegrees, duration)
        .SetTarget(n);
}

Tween DOLocalRotate(TweenManager& tweens, Node& node, float endDegrees, float duration) {
    Node* n = &node;
    return tweens.To([n] { return n->localRotation(); }, [n](float d) { n->SetLocalRotation(d); }, endDegrees, duration)
        .SetTarget(n);
}

Tween DOShakePosition(TweenManager& tweens, Node& node, float duration, Vec3 strength, int vibrato,
                      float randomness, bool fadeOut) {
    Node* n = &node;
    return tweens
        .Shake([n] { return n->localPosition(); }, [n](Vec3 p) { n->SetLocalPosition(p); }, duration, strength,
               vibrato, randomness, fadeOut)
        .SetTarget(n);
}

Tween DOShakePosition(TweenManager& tweens, Node& node, float duration, float strength, int vibrato,
                      float randomness, bool fadeOut) {
    return DOShakePosition(tweens, node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

}  // namespace engine
