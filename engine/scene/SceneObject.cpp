/*
 * Carries changes of an object's active flag, and newly attached components, through to the enable
 * calls on components. SetActive first refreshes the cached effective flag down the subtree, then
 * a second walk notifies the components, so hooks read flags that are already settled. That walk
 * and Attach each run under a Scene::HookGuard.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name, uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), node_(this) {}

SceneObject::~SceneObject() = default;

// Reads the parent's cached flag rather than climbing to the root, so a parent must be refreshed
// before its children.
void SceneObject::RefreshActiveInHierarchy() {
    const Node* parent = node_.parent();
    const bool now = active_ && (!parent || parent->sceneObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then nothing below changes either
    activeInHierarchy_ = now;
    for (Node* child : node_.children()) child->sceneObject()->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (active == active_) return;
    // Taken before the refresh overwrites the cache; the later comparison needs the old value.
    bool was = activeInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(was);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    Scene::HookGuard guard(*scene_);
    PropagateActive(now);
}

void SceneObject::PropagateActive(bool nowActive) {
    if (nowActive && !active_) return;  // an inactive child stays inactive
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) ActivateComponent(components_[i].get(), nowActive);
    // A copy, so a hook that adds or re-parents children cannot disturb this loop.
    auto children = node_.children();
    for (Node* child : children) child->sceneObject()->PropagateActive(nowActive);
}

void SceneObject::ActivateComponent(Component* c, bool nowActive) {
    // Awake comes with the first activation of the object, enabled or not.
    if (auto* b = dynamic_cast<Behaviour*>(c); b && nowActive && !b->awoken_ && !scene_->building()) scene_->Awaken(b);
    // Tested after Awaken, so changes made during that call count.
    if (c->enabled() && !c->object_->destroyPending_) c->OnEnableChanged(nowActive);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Scene::HookGuard guard(*scene_);
    Component* c = component.get();
    // Set before activation, which reads the owner through this pointer.
    c->object_ = this;
    components_.push_back(std::move(component));
    scene_->HierarchyChanged();
    node_.MarkMoved();  // a new RectTransform or Canvas changes the layout
    if (auto* b = dynamic_cast<Behaviour*>(c)) scene_->RegisterBehaviour(b);
    if (activeInHierarchy()) ActivateComponent(c, true);
}

}  // namespace engine
