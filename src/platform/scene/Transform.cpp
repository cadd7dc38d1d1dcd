/*
 * Places objects in a tree in which each node stores only values relative to its parent. World
 * reads walk the parent chain upwards, and world writes convert back through the parent before
 * storing a local value. SetParent relinks the two child lists and can recompute the local values
 * so the object stays where it was.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Most objects are not turned; skipping the sine and cosine of 0 gives the same numbers faster.
Vec3 Apply(Vec3 p, float degrees, Vec3 scale, Vec3 offset) {
    // Scale comes first, then the turn, then the offset. With scale 2, 90 degrees and offset (5,
    // 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    if (degrees == 0.0f) return {offset.x + p.x * scale.x, offset.y + p.y * scale.y, offset.z + p.z * scale.z};
    const float rad = degrees * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const float x = p.x * scale.x;
    const float y = p.y * scale.y;
    return {offset.x + c * x - s * y, offset.y + s * x + c * y, offset.z + p.z * scale.z};
}

// Undoes Apply in reverse order: offset, turn, scale. An axis scaled by 0 has lost its coordinate,
// so it comes back as 0 instead of dividing by zero.
Vec3 Unapply(Vec3 p, float degrees, Vec3 scale, Vec3 offset) {
    auto div = [](float v, float by) { return by == 0.0f ? 0.0f : v / by; };
    const float dx = p.x - offset.x;
    const float dy = p.y - offset.y;
    if (degrees == 0.0f) return {div(dx, scale.x), div(dy, scale.y), div(p.z - offset.z, scale.z)};
    const float rad = degrees * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const float x = c * dx + s * dy;
    const float y = -s * dx + c * dy;
    return {div(x, scale.x), div(y, scale.y), div(p.z - offset.z, scale.z)};
}

}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    // Starts with this transform's own values, because each step yields a point in the parent's
    // space, which the next step expects.
    for (const Transform* t = this; t; t = t->parent_) p = Apply(p, t->localRotation_, t->localScale_, t->localPosition_);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The recursion reaches the root first, so the outermost transform is undone before the inner
    // ones.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Unapply(inParent, localRotation_, localScale_, localPosition_);
}

// The object's own rotation and scale don't move its origin, so only the parents are applied.
Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

// The sum is not wrapped: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    // IsChildOf also counts the transform itself; a cycle would make the parent walks endless.
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values and the active state must be read before relinking, since they depend on the
    // old parents.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = gameObject_->activeInHierarchy();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (keepWorld) {
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float v, float by) { return by == 0.0f ? 0.0f : v / by; };
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
        localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)};
        localRotation_ = worldRot - (parent_ ? parent_->rotation() : 0.0f);
        SetPosition(worldPos);
    }
    gameObject_->HierarchyChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->gameObject_->name() == name) return child;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace Engine
