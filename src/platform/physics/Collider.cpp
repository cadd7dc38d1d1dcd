/*
 * Keeps colliders registered with their scene's physics world and builds their Box2D fixtures.
 * Enabling adds a collider, disabling or destroying removes it, and Refresh marks an active one
 * dirty and adds it again. The BuildShape methods express the shape in the space of the body they
 * are given, with the object's scale applied.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Box2DHandles.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Where a point of the collider's object lies in the space of the body it hangs on.
b2Vec2 InBodySpace(const Transform& own, const b2Body& body, Vec2 local) {
    const Vec3 world = own.TransformPoint({local.x, local.y, 0.0f});
    return body.GetLocalPoint({world.x, world.y});
}

}  // namespace

Rigidbody2D* Collider::attachedRigidbody() const { return rigidbody_; }

void Collider::Refresh() {
    if (!isActiveAndEnabled()) return;
    dirty_ = true;
    PhysicsWorld::Of(scene()).Add(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(scene()).Add(*this); }

void Collider::OnDisable() { PhysicsWorld::Of(scene()).Remove(*this); }

void Collider::OnDestroy() {
    if (fixture_ || ownBody_) PhysicsWorld::Of(scene()).Remove(*this);
}

PhysicsFixture* BoxCollider2D::BuildShape(PhysicsBody& handle, float density) {
    b2Body& body = *Box2D(&handle);
    const Vec3 scale = transform().lossyScale();
    // SetAsBox takes half extents: a size of 2 at scale -3 gives 6 * 0.5 = 3. The absolute value
    // handles mirrored objects, and the floor keeps a flat box from becoming a degenerate polygon.
    const float hx = std::max(std::fabs(size.x * scale.x) * 0.5f, 0.005f);
    const float hy = std::max(std::fabs(size.y * scale.y) * 0.5f, 0.005f);
    const b2Vec2 centre = InBodySpace(transform(), body, offset);
    // The fixture's angle is relative to its body, in radians.
    const float angle = transform().rotation() * Mathf::Deg2Rad - body.GetAngle();
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, centre, angle);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    // CreateFixture clones the shape, so the local one may go out of scope.
    return Handle(body.CreateFixture(&def));
}

PhysicsFixture* CircleCollider2D::BuildShape(PhysicsBody& handle, float density) {
    b2Body& body = *Box2D(&handle);
    const Vec3 scale = transform().lossyScale();
    b2CircleShape shape;
    // A circle cannot stretch, so the larger axis counts: radius 0.5 at scale (2, -3) gives 1.5.
    shape.m_radius = std::max(radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0.005f);
    shape.m_p = InBodySpace(transform(), body, offset);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    return Handle(body.CreateFixture(&def));
}

}  // namespace Engine
