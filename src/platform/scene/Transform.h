#pragma once

#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Engine {

class GameObject;

// Position, rotation about z (degrees, counter-clockwise) and scale of a scene object, relative to
// its parent. World values are derived from the parent chain on every read.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the chain (exact for unrotated or uniformly scaled parents).
    Vec3 lossyScale() const;

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    // Local point → world point, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Moves this transform under `newParent` (nullptr: the scene root). With `keepWorld` the world
    // position, rotation and scale stay; without it the local values stay.
    void SetParent(Transform* newParent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // The direct child whose object has this name.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace Engine
