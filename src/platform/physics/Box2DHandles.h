#pragma once

// The Box2D objects behind the physics components, for the physics sources and for the benchmarks
// that measure against bare Box2D. Everything else knows the components only: their headers hold
// these objects as the engine's opaque handles, so that no layer above the platform sees Box2D.
#include <box2d/box2d.h>

#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Engine {

inline b2Body* Box2D(PhysicsBody* body) { return reinterpret_cast<b2Body*>(body); }
inline b2Fixture* Box2D(PhysicsFixture* fixture) { return reinterpret_cast<b2Fixture*>(fixture); }
inline b2Joint* Box2D(PhysicsJoint* joint) { return reinterpret_cast<b2Joint*>(joint); }
inline PhysicsBody* Handle(b2Body* body) { return reinterpret_cast<PhysicsBody*>(body); }
inline PhysicsFixture* Handle(b2Fixture* fixture) { return reinterpret_cast<PhysicsFixture*>(fixture); }
inline PhysicsJoint* Handle(b2Joint* joint) { return reinterpret_cast<PhysicsJoint*>(joint); }

struct PhysicsWorld::Native {
    b2World world{b2Vec2(0.0f, PhysicsWorld::kGravity)};
    b2Body* ground = nullptr;  // the fixed point of joints without a connected body
};

}  // namespace Engine
