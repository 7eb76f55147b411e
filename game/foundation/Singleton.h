// Singleton<T> is the base of the managers that exist once per run (GameManager, SoundManager,
// RemoteConfigure, AdManager). Instance finds the registered object, else the first active one in
// the scene, else creates one named "<type> (Singleton)" that persists across scene loads. A second
// object of the class destroys itself in its creation hook; an object that Instance registered
// before its own creation hook ran counts as the registered one and stays.
//
// Instance never returns null: every caller relies on that. With no scene alive at all there is
// nothing to find the object in or make it in; that is a fault of the caller, reported in the
// log by name before the program stops, never a null pointer handed on.
#pragma once

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/scene/Scene.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/foundation/Logger.h"

// The fully qualified name of T, e.g. "Quarn::GameManager". Outside any namespace, because the
// compiler shortens names relative to the namespace of the function that asks.
namespace singleton_detail {
template <class T>
std::string FullTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    return std::string(f.substr(start, end - start));
}
}  // namespace singleton_detail

namespace Quarn {

template <class T>
class Singleton : public BaseBehaviour {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!s_InstanceExists()) {
            s_Instance = nullptr;
            engine::Scene* scene = engine::Scene::Active();
            if (!scene) NoScene();
            s_Instance = scene->FindObjectOfType<T>();
            if (!s_Instance) {
                engine::SceneObject* obj = scene->CreateObject(singleton_detail::FullTypeName<T>() + " (Singleton)");
                scene->DontDestroyOnLoad(obj);
                // Inside a scene build the creation hook runs later; registering here lets it
                // find itself registered then.
                T* created = obj->AddComponent<T>();
                if (!s_Instance) s_Instance = created;
            }
        }
        return s_Instance;
    }

    static bool s_InstanceExists() { return s_Instance != nullptr && !s_Instance->destroyed(); }
    static bool shuttingDown() { return m_ShuttingDown; }

    ~Singleton() override {
        if (s_Instance == static_cast<Singleton*>(this)) s_Instance = nullptr;
    }

    // Creation hook.
    void Awake() override {
        if (s_InstanceExists() && s_Instance != static_cast<T*>(this)) {
            scene().Destroy(&sceneObject());
            return;
        }
        s_Instance = static_cast<T*>(this);
    }

    // Destruction hook.
    void OnDestroy() override {
        BaseBehaviour::OnDestroy();
        if (s_Instance == static_cast<T*>(this)) s_Instance = nullptr;
        m_ShuttingDown = true;
    }

    void OnApplicationQuit() override { m_ShuttingDown = true; }

protected:
    static void SetInstance(T* instance) { s_Instance = instance; }

private:
    [[noreturn]] static void NoScene() {
        Logger::e(singleton_detail::FullTypeName<T>() +
                  "::Instance was asked for with no scene running: there is no object to find or make");
        std::abort();
    }

    static inline bool m_ShuttingDown = false;
    static inline std::recursive_mutex m_Lock;
    static inline T* s_Instance = nullptr;
};

// A singleton whose own object is kept across scene loads too.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        // A rejected duplicate is already scheduled for destruction; that wins.
        this->scene().DontDestroyOnLoad(&this->sceneObject());
    }
};

}  // namespace Quarn
