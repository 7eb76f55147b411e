/*
 * Forwards a component's node and scene from its owning object, and reports a switch only when the
 * effective state flips: on an inactive object OnEnableChanged is not called.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Node& Component::node() const { return object_->node(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    bool was = isActiveAndEnabled();
    enabled_ = enabled;
    bool now = isActiveAndEnabled();
    if (was != now) OnEnableChanged(now);
}

}  // namespace engine
