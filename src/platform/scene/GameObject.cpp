/*
 * Keeps each object's cached active flag equal to its own flag combined with its parent's, and
 * tells the scene when the object goes from one state to the other. SetActive and HierarchyChanged
 * both compare the flag from before with the refreshed one.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (was && !activeInHierarchy_) scene_->Sleep(*this, true);
    if (!was && activeInHierarchy_) scene_->Wake(*this);
}

void GameObject::HierarchyChanged(bool wasActiveInHierarchy) {
    RefreshActiveInHierarchy();
    if (wasActiveInHierarchy && !activeInHierarchy_) scene_->Sleep(*this, true);
    if (!wasActiveInHierarchy && activeInHierarchy_) scene_->Wake(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children read this object's flag, so it must be set before the descent.
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t handlers) {
    // Stays valid after the move below, which transfers the pointer and not the component.
    Component& c = *component;
    c.gameObject_ = this;
    c.handlers_ = handlers;
    components_.push_back(std::move(component));
    scene_->Register(c);
    if (activeInHierarchy_) scene_->Wake(*this);
}

}  // namespace Engine
