#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace Engine {

struct PhysicsJoint;  // the world's joint behind a HingeJoint2D (physics sources only)

class Rigidbody2D;

// Pins the Rigidbody2D of its object to a connected body (or to a fixed point of the world when
// there is none) so that the two turn about one shared point.
class HingeJoint2D : public Component {
public:
    Vec2 anchor;           // on this body, in its local space
    Vec2 connectedAnchor;  // on the connected body, in its local space (world space without one)
    // When on, the connected anchor is computed from where `anchor` is when the joint is built.
    bool autoConfigureConnectedAnchor = false;
    // Whether the two joined bodies may collide with each other.
    bool enableCollision = false;

    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    // A Box2D joint cannot change its bodies: a new connected body rebuilds the joint.
    void SetConnectedBody(Rigidbody2D* body);
    bool isBuilt() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    Ref<Rigidbody2D> connected_;
    PhysicsJoint* joint_ = nullptr;
    bool dirty_ = true;
};

}  // namespace Engine
