#pragma once

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace Engine {

class Collider;
class HingeJoint2D;
class Rigidbody2D;

// The scene's physics world (Box2D underneath). Each physics step: bodies whose transforms moved are teleported, pending
// forces applied, the world stepped, dynamic poses written back, then "trigger entered" reported to
// the components of both objects (after the step, so handlers may change anything).
class PhysicsWorld : public SceneSystem {
public:
    static constexpr float kGravity = -9.81f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The world of the current scene (created on first use).
    static PhysicsWorld& Of(Scene& scene) { return scene.System<PhysicsWorld>(); }

    // The world's own objects (defined in Box2DHandles.h, for the physics sources and benchmarks).
    struct Native;
    Native& native() { return *native_; }

    void PhysicsStep(float dt) override;
    void OnComponentDestroyed(Component& component) override;

    // Every built, enabled hinge joint of the scene.
    std::vector<HingeJoint2D*> ActiveHingeJoints() const;
    size_t bodyCount() const;

    // Bookkeeping of the physics components.
    void Add(Rigidbody2D& body);
    void Add(Collider& collider);
    void Add(HingeJoint2D& joint);
    void Remove(Rigidbody2D& body);
    void Remove(Collider& collider);
    void Remove(HingeJoint2D& joint);
    void MarkDirty() { dirty_ = true; }

private:
    class Listener;

    void Build();
    void BuildBody(Rigidbody2D& body);
    void BuildCollider(Collider& collider);
    void BuildJoint(HingeJoint2D& joint);
    void DestroyCollider(Collider& collider);
    void DestroyJoint(HingeJoint2D& joint);
    void DestroyBody(Rigidbody2D& body);
    void SyncFromTransforms();
    void SyncToTransforms();
    void ReportTriggers();

    [[maybe_unused]] Scene& scene_;  // the scene it serves (kept for its partners; clang sees no reader)
    std::unique_ptr<Native> native_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    struct Contact {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    std::vector<Contact> entered_;
    bool dirty_ = true;
};

}  // namespace Engine
