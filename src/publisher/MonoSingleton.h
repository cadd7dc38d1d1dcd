#pragma once

#include <cstdint>
#include <string>

#include "core/TypeName.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace Oru::Localization {

// A component of which the game needs exactly one, reached through T::Instance() from anywhere.
// Unlike the scene singletons of src/core, it needs no object in the scene: the first read makes
// one when the scene has none. T derives from MonoSingleton<T>.
template <class T>
class MonoSingleton : public Engine::Component {
public:
    // The one T: the one found before if it still exists, else the first active T of the current
    // scene, else a new T on a new object named after T ("LocalizationService"). A new T has run
    // its Awake when this returns, unless a Scene::Batch is open. Nothing checks for a second T
    // added by hand. Null only when there is no current scene.
    static T* Instance() {
        if (T* instance = s_Instance.Get()) return instance;
        Engine::Scene* scene = Engine::Scene::Current();
        if (!scene) return nullptr;
        if (T* found = scene->FindObjectOfType<T>()) {
            s_Instance = found;
            return found;
        }
        // The game runs one scene for its whole life, so the object outlives every screen without
        // being marked for it.
        T* created = nullptr;
        {
            // Awake waits for the end of the batch, so that code run by T's creation that reads
            // Instance() finds this T instead of making a second one.
            Engine::Scene::Batch batch(*scene);
            created = scene->CreateObject(std::string(Core::ShortTypeName<T>()))->template AddComponent<T>();
            s_Instance = created;
        }
        return created;
    }

protected:
    // Empty, so that a T extending its destruction can call the base handler without knowing
    // whether the base needs it.
    void OnDestroy() override {}

private:
    template <class U>
    friend constexpr uint32_t Engine::HandlersOf();

    static inline Engine::Ref<T> s_Instance;
};

}  // namespace Oru::Localization
