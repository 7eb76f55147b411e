/*
 * Keeps one shelf of idle instances per template address and moves instances between play and an
 * inactive, persistent pool object. Spawn takes from the shelf or builds, Despawn returns, and
 * owner_ tells which template an object id belongs to. A destroy listener strikes out instances
 * that die elsewhere, so they are not handed out again. Templates must stay at their address while
 * the pool knows them.
 */
#include "engine/scene/ObjectPool.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

ObjectPool::ObjectPool(Scene& scene) : scene_(scene) {
    listener_ = scene_.AddDestroyListener([this](SceneObject& o) { Forget(o); });
}

ObjectPool::~ObjectPool() = default;

Node& ObjectPool::Root() {
    if (!root_) {
        root_ = scene_.CreateObject("Pool");
        root_->SetActive(false);
        scene_.DontDestroyOnLoad(root_);
    }
    return root_->node();
}

void ObjectPool::Forget(SceneObject& object) {
    // With the root gone, the next call to Root makes another.
    if (&object == root_) root_ = nullptr;
    auto it = owner_.find(object.id());
    if (it == owner_.end()) return;
    Shelf& shelf = shelves_[it->second];
    std::erase(shelf.free, &object);
    --shelf.built;
    owner_.erase(it);
}

SceneObject* ObjectPool::Build(const Prefab& prefab, Shelf& shelf) {
    Scene::BuildScope scope(scene_);
    SceneObject* obj = scene_.CreateObject(prefab.name);
    if (prefab.build) prefab.build(*obj);
    // The first instance supplies the scale and rotation that Spawn restores. The count can fall
    // back to 0 through Forget, and then the next build records them afresh.
    if (shelf.built == 0) {
        shelf.scale = obj->node().localScale();
        shelf.rotation = obj->node().localRotation();
    }
    ++shelf.built;
    owner_[obj->id()] = &prefab;
    // Built inside the pool so Awake sees an object that is not yet in play.
    obj->node().SetParent(&Root(), false);
    return obj;
}

SceneObject* ObjectPool::Spawn(const Prefab& prefab, Vec3 position, Node* parent) {
    Shelf& shelf = shelves_[&prefab];
    SceneObject* obj;
    if (!shelf.free.empty()) {
        obj = shelf.free.back();
        shelf.free.pop_back();
    } else {
        obj = Build(prefab, shelf);
    }
    Node& n = obj->node();
    n.SetParent(parent, false);
    n.SetLocalScale(shelf.scale);
    n.SetLocalRotation(shelf.rotation);
    // The world position is converted through the parent, so this has to follow SetParent.
    n.SetPosition(position);
    obj->SetActive(true);
    for (auto* b : obj->GetComponents<Behaviour>()) b->OnSpawn();
    return obj;
}

void ObjectPool::Despawn(SceneObject* object) {
    if (!object) return;
    auto it = owner_.find(object->id());
    if (it == owner_.end()) {
        scene_.Destroy(object);
        return;
    }
    Shelf& shelf = shelves_[it->second];
    if (std::find(shelf.free.begin(), shelf.free.end(), object) != shelf.free.end()) return;  // already back
    // Runs before deactivation, while the object is still in its place in play.
    for (auto* b : object->GetComponents<Behaviour>()) b->OnDespawn();
    object->SetActive(false);
    object->node().SetParent(&Root(), false);
    shelf.free.push_back(object);
}

void ObjectPool::Prewarm(const Prefab& prefab, int count) {
    Shelf& shelf = shelves_[&prefab];
    // Counts idle instances, not built ones: a count of 5 with 2 on the shelf builds 3.
    while (int(shelf.free.size()) < count) {
        SceneObject* obj = Build(prefab, shelf);
        obj->SetActive(false);
        shelf.free.push_back(obj);
    }
}

bool ObjectPool::IsPooled(const SceneObject* object) const { return object && owner_.count(object->id()); }

int ObjectPool::inactiveCount(const Prefab& prefab) const {
    auto it = shelves_.find(&prefab);
    return it == shelves_.end() ? 0 : int(it->second.free.size());
}

int ObjectPool::builtCount(const Prefab& prefab) const {
    auto it = shelves_.find(&prefab);
    return it == shelves_.end() ? 0 : it->second.built;
}

}  // namespace engine
