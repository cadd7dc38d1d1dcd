#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Math.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Templates.h"

namespace Engine {

// A per-scene service that joins the frame at fixed points (physics world, tweens, ...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the physics-step handlers of each step: advance the world and report triggers.
    virtual void PhysicsStep(float /*dt*/) {}
    // After the after-frame handlers: tweens.
    virtual void AfterLateUpdate() {}
    // When an object or component is about to be freed (end of frame).
    virtual void OnComponentDestroyed(Component& /*component*/) {}
};

// Owns every object of the running game and calls their components. See docs/engine.md for the
// frame order and the lifecycle rules.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene lookups without a scene at hand go to (the running game's, or a test's).
    static Scene* Current() { return current_; }
    static void SetCurrent(Scene* scene) { current_ = scene; }
    // Different for every scene of the process, also for one made where a freed scene was.
    uint64_t serial() const { return serial_; }

    // While a Batch is alive, new objects and components wait with their Awake/OnEnable until it
    // ends, so that a builder can set their fields first, as a scene file would.
    class Batch {
    public:
        explicit Batch(Scene& scene);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& scene_;
    };

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the named template under a new root "<name>(Clone)". nullptr when there is no such template.
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, Vec3 position, Transform* parent = nullptr);

    // Destruction happens at the end of the frame (or after `delay` seconds of game time);
    // until then the object is still there. Destroying an object destroys its children.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);

    // Lookups. "Active" means on an object that is active in the hierarchy.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : all_)
            if (c && c->gameObject_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : all_)
            if (c && c->gameObject_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    RoutineScheduler& scheduler() { return scheduler_; }

    template <class S>
    S& System() {
        auto& slot = systems_[std::type_index(typeid(S))];
        if (!slot) {
            slot = std::make_unique<S>(*this);
            systemOrder_.push_back(slot.get());
        }
        return static_cast<S&>(*slot);
    }
    template <class S>
    S* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Frame phases, called by the frame loop in this order (docs/engine.md).
    void RunStarts();
    void RunPhysicsStep(float dt);
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunAfterLateUpdate();
    void EndFrame();
    // The game is quitting: OnApplicationQuit for every component that has it.
    void ApplicationQuit();
    // Destroys everything at once (OnDisable/OnDestroy run). The scene stays usable.
    void Clear();

    // Keeps a root object (and everything under it) through ChangeScene, as services that live as
    // long as the game does. An object with a parent is moved to the root first.
    void DontDestroyOnLoad(GameObject* object);
    bool IsKeptOnLoad(const GameObject& object) const;
    // What loading another scene does to this one: every root object is destroyed at once
    // (OnDisable/OnDestroy run), except those kept with DontDestroyOnLoad, which go on as they were.
    void ChangeScene();

    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class Component;

    GameObject* Build(const TemplateBuilder& builder, const std::string& templateName, const Vec3* position,
                      Transform* parent);
    void Register(Component& component);
    // Runs Awake/OnEnable for what became active in the subtree, queues Start.
    void Wake(GameObject& root);
    // Runs OnDisable for what stops being active in the subtree and stops its routines.
    void Sleep(GameObject& root, bool stopRoutines);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RefreshRunnable(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeMarked();
    void RunDelayedDestroys();

    static inline Scene* current_ = nullptr;
    static inline uint64_t nextSerial_ = 0;
    const uint64_t serial_ = ++nextSerial_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> all_;
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedList_;
    std::vector<Component*> lateList_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingWake_;
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> keptOnLoad_;
    std::vector<std::unique_ptr<Component>> freedComponents_;
    bool listsDirty_ = false;
    bool objectsDirty_ = false;
    int batchDepth_ = 0;
    RoutineScheduler scheduler_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
};

}  // namespace Engine
