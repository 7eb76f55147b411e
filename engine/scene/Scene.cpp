/*
 * Runs the world's lifecycle: objects are created, woken, stepped through the frame phases and
 * destroyed here. Behaviours sit in one list in registration order, which each phase walks by
 * index; destruction only blanks their slots, and Compact removes the blanks once the phases are
 * over. Destroy queues an object, and ApplyDestroys empties the queue at once or, while inFrame_
 * or hookDepth_ is set, at the next gap between phases or when the outermost hook returns. Scene
 * loads requested during a frame likewise wait for its end.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/TextResources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ObjectPool.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The scenes alive, oldest first; the newest is the running one. For singleton lookup only:
// when a newer scene goes, the one still alive before it is the running one again.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
}  // namespace

Scene* Scene::Active() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

Scene::Scene(SceneServices services)
    : services_(services),
      random_(services.seed.value_or(Random::ClockSeed())),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<Input>()),
      haptics_(std::make_unique<Haptics>()),
      pool_(std::make_unique<ObjectPool>(*this)),
      physics_(std::make_unique<Physics2D>(*this)),
      screen_(std::make_unique<Screen>()) {
    if (services_.audio) {
        audio_ = services_.audio;
    } else {
        ownedAudio_ = std::make_unique<SilentAudioBackend>();
        audio_ = ownedAudio_.get();
    }
    if (services_.resources) {
        resources_ = services_.resources;
    } else {
        ownedResources_ = std::make_unique<TextResources>(TextResources::DefaultFolder());
        resources_ = ownedResources_.get();
    }
    // Joins the list last, so Active() does not return a scene whose services are still being
    // built.
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    // Objects go while the pool and the other services still exist, because OnDestroy hooks and
    // destroy listeners may use them. The scene also stays in the live list until they are done.
    Shutdown();
    pool_.reset();
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SceneObject* Scene::CreateObject(std::string name, Node* parent) {
    // Ids count up from 1 and are not reused, so an id kept after its object is gone cannot match
    // a newer object.
    uint64_t id = nextObjectId_++;
    auto owned = std::make_unique<SceneObject>(*this, std::move(name), id);
    SceneObject* obj = owned.get();
    objects_.emplace(id, std::move(owned));
    // Each object starts as a root; SetParent then takes it off the root list through
    // OnRootChanged. Passing false keeps the local transform, so the object sits at the parent's
    // origin.
    roots_.push_back(obj);
    HierarchyChanged();
    if (parent) obj->node().SetParent(parent, false);
    return obj;
}

void Scene::OnRootChanged(SceneObject* object, bool isRoot) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (isRoot && it == roots_.end()) roots_.push_back(object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object);
    // Outside frames and hooks the object is freed before this returns, so the caller must not use
    // the pointer afterwards.
    if (!inFrame_ && hookDepth_ == 0) ApplyDestroys();
}

void Scene::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // DoLoadScene looks at the persistent mark on roots only, so a child is detached first or it
    // would go with its parent.
    if (object->node().parent()) object->node().SetParent(nullptr, true);
    object->persistent_ = true;
}

SceneObject* Scene::FindByName(const std::string& name) const {
    SceneObject* best = nullptr;
    // The map has no useful order; the smallest id picks the oldest match.
    for (auto& [id, obj] : objects_)
        if (obj->name() == name && obj->activeInHierarchy() && (!best || id < best->id())) best = obj.get();
    return best;
}

Camera* Scene::mainCamera() const {
    // The answer rarely changes; keep it while it still holds so per-frame callers don't search.
    if (cachedCamera_ && IsAlive(cachedCameraId_) && cachedCamera_->isActiveAndEnabled() &&
        cachedCamera_->sceneObject().CompareTag("MainCamera"))
        return cachedCamera_;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Camera* cam : FindObjectsOfType<Camera>()) {
        if (!cam->enabled()) continue;
        if (cam->sceneObject().CompareTag("MainCamera")) {
            tagged = cam;
            break;
        }
        if (!first) first = cam;
    }
    // Only a tagged camera is cached. An untagged fallback is searched for on each call, so a
    // camera tagged later takes over.
    cachedCamera_ = tagged;
    cachedCameraId_ = tagged ? tagged->sceneObject().id() : 0;
    return tagged ? tagged : first;
}

int Scene::AddDestroyListener(std::function<void(SceneObject&)> listener) {
    destroyListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Scene::AddFocusListener(std::function<void(bool hasFocus)> listener) {
    focusListeners_.push_back(std::move(listener));
}

// --- lifecycle ---

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    // Only the outermost scope wakes anything. The depth is already 0 here, so behaviours added by
    // these Awake calls do not join pendingAwake_.
    if (--scene_.buildDepth_ > 0) return;
    // Holds back destructions until both loops are done, since pending keeps raw pointers.
    HookGuard guard(scene_);
    // Awake in creation order, then OnEnable, the way a loaded scene comes alive.
    auto pending = std::move(scene_.pendingAwake_);
    scene_.pendingAwake_.clear();
    for (Behaviour* b : pending)
        if (!b->destroyed_ && !b->awoken_ && b->sceneObject().activeInHierarchy()) scene_.Awaken(b);
    for (Behaviour* b : pending)
        if (!b->destroyed_ && b->awoken_ && b->isActiveAndEnabled()) b->OnEnableChanged(true);
}

void Scene::RegisterBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    startsMayBePending_ = true;
    if (building()) pendingAwake_.push_back(b);
}

void Scene::Awaken(Behaviour* b) {
    // Set before the hook, so an enable change made inside Awake can already run OnEnable;
    // enabledHookActive_ then stops the scope's second pass from running it again.
    b->awoken_ = true;
    b->Awake();
}

template <class Fn>
void Scene::ForEachBehaviour(Fn&& fn) {
    // Behaviours added during the walk wait for the next frame.
    size_t count = behaviours_.size();
    // Walks by index because hooks may add behaviours and make the vector reallocate, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->destroyed_ && b->awoken_ && b->isActiveAndEnabled()) fn(b);
    }
}

void Scene::RunStarts() {
    // Most frames have none to start, and the walk of every behaviour would cost a third of
    // a frame's bookkeeping: a behaviour can only become startable by being added or switched
    // on. Cleared first, so what the Starts switch on is seen next frame.
    if (!startsMayBePending_) return;
    startsMayBePending_ = false;
    ForEachBehaviour([](Behaviour* b) {
        if (!b->started_) {
            b->started_ = true;
            b->Start();
        }
    });
}

void Scene::Step(float realDelta) {
    // From here until it is cleared, Destroy and LoadScene only queue their work.
    inFrame_ = true;
    time_.Advance(realDelta);
    AnnounceScreenChange();
    ApplyDestroys();
    input_->BeginFrame(*screen_, time_.unscaledDeltaTime());
    RunStarts();
    ApplyDestroys();
    ForEachBehaviour([](Behaviour* b) {
        // A behaviour switched on after RunStarts has not started yet, so it gets its Start next
        // frame before any Update.
        if (b->started_) b->Update();
    });
    ApplyDestroys();
    routines_->Tick();
    ApplyDestroys();
    tweens_->Update(time_.deltaTime(), time_.unscaledDeltaTime());
    ApplyDestroys();
    ForEachBehaviour([](Behaviour* b) {
        if (b->started_) b->LateUpdate();
    });
    ApplyDestroys();
    inFrame_ = false;
    // Runs with inFrame_ already false, so a LoadScene called by the builder acts at once. Each
    // request in a frame overwrites pendingLoad_, so the last one wins.
    if (!pendingLoad_.empty()) DoLoadScene(std::exchange(pendingLoad_, {}));
    Compact();
    audio_->Update(realDelta);  // reclaims voices that finished playing
}

void Scene::AnnounceScreenChange() {
    const ScreenShape now{screen_->width, screen_->height, screen_->safeArea};
    const bool first = !announcedScreen_;
    if (!first && *announcedScreen_ == now) return;
    announcedScreen_ = now;
    if (first) return;  // what was built was fitted to this screen
    ForEachBehaviour([](Behaviour* b) { b->OnScreenResize(); });
}

void Scene::Focus(bool hasFocus) {
    // Touches are cancelled before behaviours hear of the loss, so their hooks run with that
    // already done.
    if (!hasFocus) input_->CancelAll();
    // Borrowing the frame flag defers destructions to the ApplyDestroys below; a scene load
    // requested by a hook waits for the end of the next Step.
    inFrame_ = true;
    ForEachBehaviour([&](Behaviour* b) { b->OnApplicationFocus(hasFocus); });
    inFrame_ = false;
    ApplyDestroys();
    for (const auto& listener : focusListeners_) listener(hasFocus);
}

void Scene::Pause(bool paused) {
    inFrame_ = true;
    ForEachBehaviour([&](Behaviour* b) { b->OnApplicationPause(paused); });
    inFrame_ = false;
    ApplyDestroys();
}

void Scene::Quit() {
    inFrame_ = true;
    ForEachBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    inFrame_ = false;
    ApplyDestroys();
}

void Scene::Shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    // Repeats because an OnDestroy may create new roots. Each pass walks a copy, as destruction
    // edits roots_.
    while (!roots_.empty()) {
        auto roots = roots_;
        for (SceneObject* r : roots) Destroy(r);
        ApplyDestroys();
    }
    routines_->StopEverything();
    tweens_->KillAll();
    Compact();
    shuttingDown_ = false;
}

void Scene::ApplyDestroys() {
    // OnDestroy hooks can queue further objects while a batch is being destroyed, so this goes on
    // until the queue stays empty.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (SceneObject* obj : batch)
            if (IsAlive(obj->id())) DestroyNow(obj);
    }
}

void Scene::DestroyNow(SceneObject* object) {
    // Children first, so a parent's OnDestroy still finds itself whole... and children gone.
    auto children = object->node().children();
    for (Node* child : children) {
        child->sceneObject()->destroyPending_ = true;
        DestroyNow(child->sceneObject());
    }
    for (auto& c : object->components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->destroyed_) continue;
        if (b->enabledHookActive_) {
            b->enabledHookActive_ = false;
            b->OnDisable();
        }
        routines_->StopAll(b);
        // Set before OnDestroy, so StartRoutine now returns an empty handle and the phase walks
        // skip this behaviour. One that never had its Awake gets no OnDestroy.
        b->destroyed_ = true;
        if (b->awoken_) b->OnDestroy();
        routines_->StopAll(b);  // OnDestroy must not leave routines behind
    }
    // Comes after the hooks, so tweens that OnDestroy started on this node or its components are
    // killed too, before their targets are freed.
    tweens_->KillTarget(&object->node());
    for (auto& c : object->components_) tweens_->KillTarget(c.get());
    for (auto& [id, listener] : destroyListeners_) listener(*object);
    // Slots are blanked, not erased, so the indices of a walk in progress stay valid.
    for (auto& b : behaviours_)
        if (b && &b->sceneObject() == object) b = nullptr;
    std::erase_if(pendingAwake_, [&](Behaviour* b) { return &b->sceneObject() == object; });
    if (Node* parent = object->node().parent()) parent->RemoveChild(&object->node());
    OnRootChanged(object, false);
    // Frees the object, so everything that reads it has to come before this line.
    objects_.erase(object->id());
    HierarchyChanged();
}

void Scene::Compact() { std::erase(behaviours_, nullptr); }

// --- scene loading ---

void Scene::RegisterScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool Scene::LoadScene(const std::string& name) {
    if (!builders_.count(name)) {
        Log::Error("Scene not found: " + name);
        return false;
    }
    // During a frame, true means only that the name is known and the load is queued.
    if (inFrame_) {
        pendingLoad_ = name;
    } else {
        DoLoadScene(name);
    }
    return true;
}

void Scene::DoLoadScene(const std::string& name) {
    auto roots = roots_;
    for (SceneObject* r : roots)
        if (!r->persistent_) Destroy(r);
    ApplyDestroys();
    sceneName_ = name;
    time_.OnSceneLoaded();
    // The builder fits its objects to the current screen, so that shape counts as announced and
    // the next Step sends no OnScreenResize for it.
    announcedScreen_ = ScreenShape{screen_->width, screen_->height, screen_->safeArea};
    // Ends after the builder returns, so Awake calls see every reference the builder wired.
    BuildScope scope(*this);
    builders_[name](*this);
}

}  // namespace engine
