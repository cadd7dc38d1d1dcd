/*
 * Hands the hinge to the scene's PhysicsWorld while it is enabled. A connected body set while
 * disabled is only stored, and OnEnable builds the joint with it.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Engine {

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    dirty_ = true;
    if (isActiveAndEnabled()) PhysicsWorld::Of(scene()).Add(*this);
}

void HingeJoint2D::OnEnable() { PhysicsWorld::Of(scene()).Add(*this); }

void HingeJoint2D::OnDisable() { PhysicsWorld::Of(scene()).Remove(*this); }

void HingeJoint2D::OnDestroy() {
    if (joint_) PhysicsWorld::Of(scene()).Remove(*this);
}

}  // namespace Engine
