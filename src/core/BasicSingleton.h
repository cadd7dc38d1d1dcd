#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "core/CallbackList.h"
#include "core/TypeName.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace Core {

// Thrown by a singleton's Instance() when its first lookup finds more than one instance.
class TooManySingletonsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {

// The parts of the lookup that do not depend on the type, kept out of the template.
Engine::Scene& SceneFor(std::string_view fullName);
[[noreturn]] void ReportTooMany(std::size_t count, std::string_view shortName);
// Builds the template into `scene`; on failure logs why and returns nullptr.
Engine::GameObject* InstantiatePrefab(Engine::Scene& scene, const std::string& templateName,
                                      std::string_view fullName);

}  // namespace Detail

// The scene-singleton logic shared by ::Singleton<T> and Game::Singleton<T>; use those.
//
// A class derived from one of them has one reachable instance, T::Instance(), looked up in the
// current scene on first use and created on an object of its own when the scene has none.
// `Attribute` is the marker class this copy honours: T carries it as a public static member,
//     static constexpr PrefabAttribute prefab{"TemplateName"};
// and then a missing instance is built from that object template (PrefabAttribute{} means the
// template named like FullTypeName<T>()). A `prefab` of any other type is ignored, so each copy
// consults only its own marker.
//
// Classes that override OnEnable, OnDisable or OnApplicationQuit call the base's version to keep
// the notifications and the cache right.
template <class T, class Attribute>
class BasicSingleton : public Engine::Component {
public:
    using OnActivatedDelegate = std::function<void(bool enable, std::type_index type)>;
    // The per-type list already knows the type, so its callbacks get only the flag.
    using OnActivatedDelegateT = std::function<void(bool enable)>;

    // Notified with (enabled?, typeid(T)) whenever an instance of T is enabled or disabled.
    static constinit inline CallbackList<bool, std::type_index> onActivated{};
    // Notified with (enabled?) whenever an instance of T is enabled or disabled.
    static constinit inline CallbackList<bool> OnActivated{};

    // The one instance, looked up (and when need be created) on first use. Never nullptr.
    // Throws TooManySingletonsError, after logging, when that first lookup finds more than one
    // active instance; the first one found is then cached and later reads return it silently.
    static T* Instance() {
        if (T* cached = _instance.Get()) return cached;
        Engine::Scene& scene = Detail::SceneFor(FullTypeName<T>());

        _instance = scene.FindObjectOfType<T>();
        if (T* found = _instance.Get()) {
            const std::size_t count = scene.FindObjectsOfType<T>().size();
            if (count > 1) Detail::ReportTooMany(count, ShortTypeName<T>());
            return found;
        }

        const std::string name(FullTypeName<T>());
        Engine::GameObject* object = scene.Find(name);
        if (!object) object = scene.Find(name + "(Clone)");
        if constexpr (CarriesAttribute()) {
            if (!object) {
                const std::string_view templateName = T::prefab.Name().empty() ? name : T::prefab.Name();
                object = Detail::InstantiatePrefab(scene, std::string(templateName), name);
            }
        }
        if (!object) object = scene.CreateObject(name);

        T* instance = object->GetComponent<T>();
        if (!instance) instance = object->AddComponent<T>();
        _instance = instance;
        return instance;
    }

    // Replaces the cached instance, unchecked; nullptr makes the next read look it up again.
    static void Instance(T* value) { _instance = value; }

    // True while an instance is cached and has not been destroyed. Never looks one up, so it stays
    // false until Instance() is first read or written, even with an instance in the scene.
    static bool IsAwake() { return static_cast<bool>(_instance); }

    // Reads Instance(), switches its object active and, given a parent, moves it under the parent
    // keeping its world position, rotation and scale.
    static T* Activate(Engine::GameObject* parent = nullptr) {
        T* instance = Instance();
        instance->gameObject().SetActive(true);
        if (parent) instance->transform().SetParent(&parent->transform(), true);
        return instance;
    }

    // Moves this object under the scene object named `parentGOName`, creating that at the root when
    // no active object has the name. The local position, rotation and scale stay. "" does nothing.
    void SetParent(const std::string& parentGOName) {
        if (parentGOName.empty()) return;
        Engine::GameObject* parent = scene().Find(parentGOName);
        if (!parent) parent = scene().CreateObject(parentGOName);
        transform().SetParent(&parent->transform(), false);
    }

    // For window buttons: destroys this object at the end of the frame.
    void CloseWindowAndDestroy() { scene().Destroy(&gameObject()); }

    void OnEnable() override { Notify(true); }
    void OnDisable() override { Notify(false); }
    // The scene is going away with the game; a cached instance must not outlive it.
    void OnApplicationQuit() override { _instance.Reset(); }

private:
    static void Notify(bool enable) {
        onActivated.Invoke(enable, std::type_index(typeid(T)));
        OnActivated.Invoke(enable);
    }

    static constexpr bool CarriesAttribute() {
        if constexpr (requires { &T::prefab; })
            return std::is_same_v<decltype(&T::prefab), const Attribute*> ||
                   std::is_same_v<decltype(&T::prefab), Attribute*>;
        else
            return false;
    }

    // A Ref, not a pointer: it reads empty once the instance is destroyed.
    static constinit inline Engine::Ref<T> _instance{};
};

}  // namespace Core
