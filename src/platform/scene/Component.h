#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Engine {

class Collider;
class GameObject;
class Scene;
class Transform;

// Bits naming the lifecycle handlers a component class defines.
enum HandlerBit : uint32_t {
    kHandlerAwake = 1u << 0,
    kHandlerOnEnable = 1u << 1,
    kHandlerStart = 1u << 2,
    kHandlerUpdate = 1u << 3,
    kHandlerFixedUpdate = 1u << 4,
    kHandlerLateUpdate = 1u << 5,
    kHandlerOnTriggerEnter = 1u << 6,
    kHandlerOnDisable = 1u << 7,
    kHandlerOnDestroy = 1u << 8,
    kHandlerOnApplicationQuit = 1u << 9,
};

// Behaviour attached to a scene object. Override the handlers you need; the scene calls only the
// handlers a class defines, in the order documented in docs/engine.md:
//   Awake        once, when the object is first active (right away for an active object)
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, before the component's first frame
//   FixedUpdate  every physics step (0.02 s of game time)
//   Update       every frame
//   LateUpdate   every frame, after every Update, routine and delayed call
//   OnTriggerEnter  when one of the object's colliders starts touching a trigger (or is one)
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when the component or its object is destroyed (at the end of the frame)
//   OnApplicationQuit  when the game quits, before anything is destroyed
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool isActiveAndEnabled() const { return enableCalled_; }

    template <class T>
    T* GetComponent() const;

    // Routines run on the scene's scheduler and stop when this component's object is deactivated
    // or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by name, on scaled game time; cancelled when the component is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float repeatRate, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    uint32_t handlers() const { return handlers_; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    uint32_t handlers_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    // enableCalled_ && started_: what the per-frame loops test, kept in one byte next to the vtable.
    bool runnable_ = false;
    int32_t allIndex_ = -1;
    int32_t updateIndex_ = -1;
    int32_t fixedIndex_ = -1;
    int32_t lateIndex_ = -1;
};

// Which handlers T overrides, found at compile time from the class of each handler's member pointer.
template <class T>
constexpr uint32_t HandlersOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint32_t bits = 0;
#define REELDEEP_HANDLER(fn, bit) \
    if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) bits |= bit;
    REELDEEP_HANDLER(Awake, kHandlerAwake)
    REELDEEP_HANDLER(OnEnable, kHandlerOnEnable)
    REELDEEP_HANDLER(Start, kHandlerStart)
    REELDEEP_HANDLER(Update, kHandlerUpdate)
    REELDEEP_HANDLER(FixedUpdate, kHandlerFixedUpdate)
    REELDEEP_HANDLER(LateUpdate, kHandlerLateUpdate)
    REELDEEP_HANDLER(OnTriggerEnter, kHandlerOnTriggerEnter)
    REELDEEP_HANDLER(OnDisable, kHandlerOnDisable)
    REELDEEP_HANDLER(OnDestroy, kHandlerOnDestroy)
    REELDEEP_HANDLER(OnApplicationQuit, kHandlerOnApplicationQuit)
#undef REELDEEP_HANDLER
    return bits;
}

}  // namespace Engine
