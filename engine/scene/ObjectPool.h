// ObjectPool hands out instances of templates (prefabs) and takes them back. A template is a
// named function that builds an object's components; its instances are built once and reused:
// a given-back instance is deactivated and parked under the pool, never destroyed. Spawning
// restores the template's own local scale and rotation, so effects that animate scale start
// clean. The scene owns the pool.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;
class Scene;
class SceneObject;

struct Prefab {
    std::string name;
    std::function<void(SceneObject&)> build;
};

class ObjectPool {
public:
    explicit ObjectPool(Scene& scene);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An active instance at the world position, under `parent` when given.
    SceneObject* Spawn(const Prefab& prefab, Vec3 position, Node* parent = nullptr);
    // Gives an instance back; objects that did not come from the pool are destroyed instead.
    void Despawn(SceneObject* object);
    void Prewarm(const Prefab& prefab, int count);

    bool IsPooled(const SceneObject* object) const;
    int inactiveCount(const Prefab& prefab) const;
    int builtCount(const Prefab& prefab) const;

private:
    struct Shelf {
        std::vector<SceneObject*> free;
        int built = 0;
        Vec3 scale{1, 1, 1};
        float rotation = 0;
    };
    SceneObject* Build(const Prefab& prefab, Shelf& shelf);
    Node& Root();
    void Forget(SceneObject& object);

    Scene& scene_;
    SceneObject* root_ = nullptr;
    std::unordered_map<const Prefab*, Shelf> shelves_;
    std::unordered_map<uint64_t, const Prefab*> owner_;  // instance id -> template
    int listener_ = 0;
};

}  // namespace engine
