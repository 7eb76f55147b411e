// Scene is the running world: it owns every scene object and the per-run services (time,
// random, routines, tweens, input, pool, physics queries, screen) and drives the frame.
//
// Frame order (Step), fixed:
//   1. time advances (scaled by the time scale; real time does not scale)
//   2. a screen that changed size or safe area since the last frame is announced
//      (OnScreenResize, in registration order: a camera made first is fitted before what it frames)
//   3. input: queued pointer events become this frame's touches
//   4. Start for behaviours that have not started
//   5. Update
//   6. routines resume (waits that ended)
//   7. tweens advance; completion callbacks run here
//   8. LateUpdate (piece motion follows what Update, routines and tweens moved)
//   9. a requested scene load happens; the audio backend reclaims finished voices
// Destructions requested during a phase are applied right after that phase, so no list is
// changed while it is walked. Rendering is outside Step: the app renders after it.
//
// Platform events: Focus(false) on losing focus, Pause, then Quit and Shutdown on closing. The
// screen is the platform's to change (a window resize, the headless `resize`); the scene compares
// it with what it last announced, taking the screen a scene was loaded on (or, for one built
// without loading, the screen of its first frame) as already announced.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class AudioBackend;
class Camera;
class Haptics;
class Input;
class ObjectPool;
class Physics2D;
class PreferenceStore;
class RoutineScheduler;
class Sharer;
class TextResources;
class TweenManager;
struct Screen;

// Borrowed platform services handed to a scene by the app (or a test).
struct SceneServices {
    AudioBackend* audio = nullptr;       // a silent backend is used when null
    TextResources* resources = nullptr;  // the shipped resources folder when null
    PreferenceStore* prefs = nullptr;
    std::optional<uint64_t> seed;  // none: a clock seed; 0 is a seed like any other
    Sharer* sharer = nullptr;      // null: shares are only logged
};

class Scene {
public:
    explicit Scene(SceneServices services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that is running (the newest one alive; null only when none is); singletons find
    // their objects here.
    static Scene* Active();

    // --- objects ---
    SceneObject* CreateObject(std::string name, Node* parent = nullptr);
    // Destroys the object and its children between frame phases.
    void Destroy(SceneObject* object);
    void Destroy(Component* component) { Destroy(&component->sceneObject()); }
    // Keeps the object (a root) across scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    bool IsAlive(uint64_t objectId) const { return objects_.count(objectId) != 0; }
    SceneObject* FindByName(const std::string& name) const;  // active objects, creation order
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Moves on whenever an object is created, destroyed, moved in the tree or given a component
    // (not when one is switched on or off): what a walk of the tree found stays true while it
    // stands still.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (SceneObject* root : roots_) {
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // While a BuildScope lives, Awake of new behaviours waits until the scope ends, so a scene
    // builder can wire references between behaviours first (as an editor would).
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };
    bool building() const { return buildDepth_ > 0; }

    // --- scenes by name ---
    using Builder = std::function<void(Scene&)>;
    void RegisterScene(const std::string& name, Builder builder);
    // Destroys every object not kept across loads and builds the named scene. Deferred to the
    // end of the frame when called during one.
    bool LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // --- frame and platform ---
    void Step(float realDelta);
    void Focus(bool hasFocus);
    void Pause(bool paused);
    void Quit();
    // Game code asks the app to close (a quit button); the app's loop closes as a player would.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Destroys every object (their OnDestroy runs); the scene is empty afterwards.
    void Shutdown();

    // --- services ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    // Vibration pulses; the app sets the platform's backend on it.
    Haptics& haptics() { return *haptics_; }
    ObjectPool& pool() { return *pool_; }
    Physics2D& physics() { return *physics_; }
    Screen& screen() { return *screen_; }
    AudioBackend& audio() { return *audio_; }
    TextResources& resources() { return *resources_; }
    PreferenceStore* prefs() const { return services_.prefs; }
    Sharer* sharer() const { return services_.sharer; }
    void SetSharer(Sharer* sharer) { services_.sharer = sharer; }
    // The first active camera tagged "MainCamera", else the first camera.
    Camera* mainCamera() const;

    // Hook for services that keep objects (the pool): called as each object goes away.
    int AddDestroyListener(std::function<void(SceneObject&)> listener);
    // Hook for what lives outside the scene (the app's services): told of every Focus, after
    // each behaviour has had its OnApplicationFocus (so what they report on losing focus is in).
    void AddFocusListener(std::function<void(bool hasFocus)> listener);

private:
    bool quitRequested_ = false;
    friend class SceneObject;
    friend class Node;
    friend class Behaviour;
    // Held while hooks run outside a frame (Awake, OnEnable from AddComponent or SetActive):
    // destructions they request wait until the outermost hook returns.
    struct HookGuard {
        explicit HookGuard(Scene& s) : scene(s) { ++scene.hookDepth_; }
        ~HookGuard() {
            if (--scene.hookDepth_ == 0 && !scene.inFrame_) scene.ApplyDestroys();
        }
        Scene& scene;
    };
    void RegisterBehaviour(Behaviour* b);
    void Awaken(Behaviour* b);
    void RunStarts();
    template <class Fn>
    void ForEachBehaviour(Fn&& fn);
    void ApplyDestroys();
    void DestroyNow(SceneObject* object);
    void OnRootChanged(SceneObject* object, bool isRoot);
    void HierarchyChanged() { ++hierarchyVersion_; }
    void DoLoadScene(const std::string& name);
    void Compact();
    void AnnounceScreenChange();

    SceneServices services_;
    // Declared before the services: the pool registers a destroy listener while it is built.
    std::unordered_map<uint64_t, std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    uint64_t hierarchyVersion_ = 0;
    std::vector<Behaviour*> behaviours_;  // registration order; null once destroyed
    bool startsMayBePending_ = false;     // a behaviour was added or switched on since RunStarts
    std::vector<Behaviour*> pendingAwake_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<std::pair<int, std::function<void(SceneObject&)>>> destroyListeners_;
    std::vector<std::function<void(bool)>> focusListeners_;
    Time time_;
    Random random_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<ObjectPool> pool_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<AudioBackend> ownedAudio_;
    std::unique_ptr<TextResources> ownedResources_;
    AudioBackend* audio_ = nullptr;
    TextResources* resources_ = nullptr;

    std::map<std::string, Builder> builders_;
    std::string sceneName_;
    std::string pendingLoad_;
    uint64_t nextObjectId_ = 1;
    int buildDepth_ = 0;
    int hookDepth_ = 0;
    int nextListenerId_ = 1;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    // The screen behaviours were last fitted to; unset until the first load or frame.
    struct ScreenShape {
        int width = 0, height = 0;
        Rect safeArea;
        bool operator==(const ScreenShape&) const = default;
    };
    std::optional<ScreenShape> announcedScreen_;
    mutable Camera* cachedCamera_ = nullptr;
    mutable uint64_t cachedCameraId_ = 0;
};

}  // namespace engine
