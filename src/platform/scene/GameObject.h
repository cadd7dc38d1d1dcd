/*
 * Stores an object's components and finds them by type, on the object itself, down its subtree or
 * up its parents. The object owns its components through unique_ptr, and the searches hand out
 * plain pointers that the caller must not delete. Tree walks go through the transforms, which link
 * parents and children.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Scene;

// A named node of the scene tree: a transform, a tag, an active flag and its components.
// Created and destroyed through its Scene.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Can be true while activeInHierarchy is false, when a parent is inactive.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    bool destroyQueued() const { return destroyQueued_; }

    // Adds a component built from the arguments. On an active object (outside a Scene::Batch) its
    // Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // The handler bits are worked out here, where the concrete type T is still known; Attach
        // sees only a Component.
        Attach(std::move(component), HandlersOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // Components are tried in the order they were attached, and T may be a base class. Null
        // when none matches.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, which loses nothing, since its
        // descendants are inactive as well.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts with this object and ignores the active flags.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // The live list: adding a component while iterating over it can invalidate the iterators.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    // Appends to one shared vector, so the result lists an object's own components before those of
    // its descendants.
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(found, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, uint32_t handlers);
    // Called after the parent changed; refreshes the active flags of the subtree.
    void HierarchyChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Cached, so asking does not climb the tree; it must be refreshed whenever activeSelf_ or the
    // parent changes.
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    // Declared before components_, so it is destroyed after them and still exists while their
    // destructors run.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined down here because it needs the complete GameObject. The search covers the component's
// siblings and the component itself.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace Engine
