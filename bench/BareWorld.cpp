/*
 * Builds a second Box2D world from an existing one and then advances it frame by frame without the
 * engine. The constructor copies bodies with their fixtures first and revolute joints second,
 * noting as swimmers the bodies that carry a fish fixture. Frame then shifts the swimmers by hand
 * and runs the fixed steps that the accumulated time covers. The source world is only read, and no
 * pointer into it outlives the constructor.
 */
#include "BareWorld.h"

#include <cmath>
#include <utility>

#include "FishScene.h"
#include "fish/FishScript.h"
#include "platform/scene/Time.h"

BareWorld::BareWorld(b2World& from) : world_(from.GetGravity()) {
    std::vector<std::pair<b2Body*, b2Body*>> copies;
    for (b2Body* body = from.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.fixedRotation = body->IsFixedRotation();
        def.gravityScale = body->GetGravityScale();
        def.allowSleep = body->IsSleepingAllowed();
        def.linearDamping = body->GetLinearDamping();
        def.angularDamping = body->GetAngularDamping();
        b2Body* copy = world_.CreateBody(&def);
        bool fish = false;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fixture;
            // CreateFixture clones the shape, so pointing at the source's shape is enough.
            fixture.shape = f->GetShape();
            fixture.isSensor = f->IsSensor();
            fixture.filter = f->GetFilterData();
            fixture.density = f->GetDensity();
            copy->CreateFixture(&fixture);
            fish = fish || (f->GetFilterData().categoryBits & 0x0002) != 0;
        }
        // Creating fixtures recomputes the mass from their densities, so the source's own mass
        // data goes in after them. Box2D takes it for dynamic bodies only.
        b2MassData mass;
        body->GetMassData(&mass);
        if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
        copies.emplace_back(body, copy);
        // Directions alternate: the first swimmer gets -2, the second +2, the third -2.
        if (fish) swimmers_.push_back({copy, (swimmers_.size() % 2 ? 2.0f : -2.0f)});
    }
    // Finds a body's counterpart by linear search, which needs the finished list: a joint may link
    // any two bodies.
    auto copyOf = [&copies](b2Body* original) {
        for (auto& [source, copy] : copies)
            if (source == original) return copy;
        return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* joint = from.GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() != e_revoluteJoint) continue;
        auto* hinge = static_cast<b2RevoluteJoint*>(joint);
        b2RevoluteJointDef def;
        def.bodyA = copyOf(hinge->GetBodyA());
        def.bodyB = copyOf(hinge->GetBodyB());
        def.localAnchorA = hinge->GetLocalAnchorA();
        def.localAnchorB = hinge->GetLocalAnchorB();
        def.referenceAngle = hinge->GetReferenceAngle();
        def.collideConnected = hinge->GetCollideConnected();
        world_.CreateJoint(&def);
    }
}

void BareWorld::Frame() {
    const float dt = static_cast<float>(FishScene::kFrameTime);
    for (Swimmer& s : swimmers_) {
        b2Vec2 p = s.body->GetPosition();
        p.x += s.speed * dt;
        // The overshoot is kept; the reversed speed brings the fish back from the next frame on.
        if (std::fabs(p.x) > FishScript::kTurnX) s.speed = -s.speed;
        s.body->SetTransform(p, s.body->GetAngle());
        s.body->SetAwake(true);
    }
    accumulator_ += FishScene::kFrameTime;
    // The small tolerance keeps rounding in the running sum from delaying a due step by a frame.
    // Time left over carries into the next call.
    while (accumulator_ >= Engine::Time::kFixedDeltaTime - 1e-9) {
        accumulator_ -= Engine::Time::kFixedDeltaTime;
        world_.Step(Engine::Time::kFixedDeltaTime, 8, 3);
    }
}
