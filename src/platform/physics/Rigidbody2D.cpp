/*
 * Ties a Rigidbody2D to its body in the PhysicsWorld, which creates it on enable and destroys it
 * on disable. While body_ is null the setters only store settings, for use when the body is built.
 * Continuous forces wait for the next step, while impulses go straight to Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Box2DHandles.h"

namespace Engine {

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(scene()).Add(*this); }

void Rigidbody2D::OnDisable() { PhysicsWorld::Of(scene()).Remove(*this); }

void Rigidbody2D::OnDestroy() {
    if (body_) PhysicsWorld::Of(scene()).Remove(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (bodyType == type) return;
    bodyType = type;
    if (!body_) return;
    // Rebuild: the body type decides the Box2D type, its gravity and its mass.
    PhysicsWorld& world = PhysicsWorld::Of(scene());
    // bodyType already holds the new type, so for a switch to Kinematic this reads the stored
    // velocity, not the live one. It must be read before Remove destroys the body.
    const Vec2 v = velocity();
    world.Remove(*this);
    world.Add(*this);
    if (type == BodyType::Dynamic) SetVelocity(v);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (body_ && bodyType == BodyType::Dynamic) {
        Box2D(body_)->SetGravityScale(scale);
        Box2D(body_)->SetAwake(true);
    }
}

void Rigidbody2D::SetConstraints(uint32_t flags) {
    constraints = flags;
    if (body_) Box2D(body_)->SetFixedRotation((flags & kFreezeRotation) != 0);
}

Vec2 Rigidbody2D::velocity() const {
    if (bodyType == BodyType::Kinematic || !body_) return kinematicVelocity_;
    const b2Vec2 v = Box2D(body_)->GetLinearVelocity();
    return {v.x, v.y};
}

// The value is stored even without a body, and BuildBody uses it as the starting velocity.
void Rigidbody2D::SetVelocity(Vec2 v) {
    kinematicVelocity_ = v;
    if (body_ && bodyType != BodyType::Static) {
        Box2D(body_)->SetLinearVelocity({v.x, v.y});
        Box2D(body_)->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const { return body_ ? Box2D(body_)->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_ && bodyType == BodyType::Dynamic) Box2D(body_)->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

// Without a body a Force is kept until there is one, but an Impulse is lost.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (bodyType != BodyType::Dynamic) return;
    if (mode == ForceMode::Force) {
        pendingForce_ += force;
    } else if (body_) {
        Box2D(body_)->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (bodyType != BodyType::Dynamic) return;
    if (mode == ForceMode::Force) {
        pendingTorque_ += torque;
    } else if (body_) {
        Box2D(body_)->ApplyAngularImpulse(torque, true);
    }
}

bool Rigidbody2D::isAwake() const { return body_ && Box2D(body_)->IsAwake(); }

}  // namespace Engine
