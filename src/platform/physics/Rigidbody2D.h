#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace Engine {

struct PhysicsBody;  // the world's body behind a Rigidbody2D or a collider (physics sources only)

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

// Axes a body may not move or turn along.
enum RigidbodyConstraints : uint32_t {
    kConstraintNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezeRotation = 1u << 2,
    kFreezeAll = kFreezePositionX | kFreezePositionY | kFreezeRotation,
};

// A 2D rigid body in the scene's physics world (Box2D underneath).
//
// Dynamic bodies are moved by the world (gravity −9.81 m/s² × gravityScale, forces, joints) and
// write their pose back to the transform after each step. Kinematic bodies follow their transform
// (and their velocity, if set) and are never pushed. A body whose transform was moved by game code
// since the last step is teleported there before the next one, whatever its type, and kept awake
// so that its triggers keep reporting.
class Rigidbody2D : public Component {
public:
    // Settings, read when the body is created; the setters below also change a live body.
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;     // multiplies the world's gravity
    float mass = 1.0f;             // kg, spread over the colliders
    float linearDamping = 0.0f;    // 1/s
    float angularDamping = 0.05f;  // 1/s
    uint32_t constraints = kConstraintNone;

    void SetBodyType(BodyType type);
    void SetGravityScale(float scale);
    void SetConstraints(uint32_t flags);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Force: accumulates until the next physics step, then is cleared. Impulse: changes the
    // velocity at once.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    bool isAwake() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    PhysicsBody* body_ = nullptr;
    Vec2 pendingForce_;
    float pendingTorque_ = 0.0f;
    Vec2 kinematicVelocity_;
    Vec3 syncedPosition_;
    float syncedRotation_ = 0.0f;
};

}  // namespace Engine
