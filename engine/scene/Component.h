// Component is anything attached to a scene object: renderers, colliders, audio sources and
// behaviours. The scene object owns its components; a component borrows its object.
#pragma once

namespace engine {

class Node;
class Scene;
class SceneObject;

// What a canvas looks for among an object's components. The walks of a canvas's elements run
// several times a frame, and a type test per component and question would be most of them.
enum class CanvasRole { None, Canvas, Group, Button, Graphic, RectTransform };

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& sceneObject() const { return *object_; }
    Node& node() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual CanvasRole canvasRole() const { return CanvasRole::None; }

protected:
    // Called when the component becomes active and enabled, or stops being so.
    virtual void OnEnableChanged(bool /*nowActive*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
