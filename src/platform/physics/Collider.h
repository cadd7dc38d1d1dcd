#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace Engine {

struct PhysicsBody;     // the world's objects behind a collider (physics sources only)
struct PhysicsFixture;

class Rigidbody2D;

// A shape attached to the Rigidbody2D on its object or the nearest parent (or, with none, to a
// body of its own that follows the transform). Triggers report "entered" and do not push.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;                 // centre, in the object's local space
    uint16_t categoryBits = 0x0001;  // what this collider is
    uint16_t maskBits = 0xFFFF;      // what it may touch
    float friction = 0.2f;
    float bounciness = 0.0f;

    // The body this collider hangs on (nullptr until the physics world has built it).
    Rigidbody2D* attachedRigidbody() const;
    // Rebuilds the shape after a setting changed.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape on `body`, in its space (scaled by the object's scale).
    virtual PhysicsFixture* BuildShape(PhysicsBody& body, float density) = 0;

private:
    friend class PhysicsWorld;
    PhysicsFixture* fixture_ = nullptr;
    PhysicsBody* ownBody_ = nullptr;  // when no Rigidbody2D carries it
    Rigidbody2D* rigidbody_ = nullptr;
    bool dirty_ = true;
};

class BoxCollider2D : public Collider {
public:
    Vec2 size{1.0f, 1.0f};  // width and height in the object's local units

protected:
    PhysicsFixture* BuildShape(PhysicsBody& body, float density) override;
};

class CircleCollider2D : public Collider {
public:
    float radius = 0.5f;  // in the object's local units (scaled by the larger of x and y)

protected:
    PhysicsFixture* BuildShape(PhysicsBody& body, float density) override;
};

}  // namespace Engine
