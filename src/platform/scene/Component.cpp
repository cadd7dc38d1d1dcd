/*
 * Passes a component's requests on to its object, its scene and the scene's scheduler, with the
 * component itself as the owner of routines and delayed calls. The way there is gameObject_, which
 * is null until GameObject::Attach sets it, so a component's constructor cannot use these calls.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

Scene& Component::scene() const { return gameObject_->scene(); }

const std::string& Component::name() const { return gameObject_->name(); }

// Until awoken_ is set, only the flag is recorded.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_) return;
    // On an inactive object the flag changes but nothing is enabled yet; enableCalled_ prevents a
    // second enable.
    if (enabled && !enableCalled_ && gameObject_->activeInHierarchy()) scene().EnableComponent(*this);
    if (!enabled && enableCalled_) scene().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is dropped and the caller gets an empty handle.
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("a routine cannot start on the inactive object " + gameObject_->name());
        return {};
    }
    return scene().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { scene().scheduler().Stop(handle); }

void Component::StopAllRoutines() { scene().scheduler().StopAll(this); }

// Shares the scheduler call with InvokeRepeating, with -1.0 in the place of the repeat rate.
void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    scene().scheduler().Invoke(this, name, delay, -1.0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float repeatRate, std::function<void()> call) {
    scene().scheduler().Invoke(this, name, delay, repeatRate, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { scene().scheduler().CancelInvoke(this, name); }

void Component::CancelInvoke() { scene().scheduler().CancelAllInvokes(this); }

bool Component::IsInvoking(const std::string& name) const { return gameObject_->scene().scheduler().IsInvoking(this, name); }

}  // namespace Engine
