/*
 * Mirrors enabled bodies, colliders and hinge joints into a Box2D world and carries poses both
 * ways around each step. Add registers a component and builds its Box2D object at once; later
 * changes set dirty flags that Build works off before and after the step. Box2D objects point back
 * to their component through user data, and the component's handle must be cleared whenever its
 * object dies. Triggers met during the step are queued and reported once the world may be changed
 * again.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/Box2DHandles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace Engine {
namespace {

// Box2D only lets a contact happen when one of the bodies is dynamic. Kinematic bodies are
// therefore dynamic bodies without gravity, too heavy to be pushed, that the world puts back on
// their own path after every step: they meet triggers of any other body.
constexpr float kKinematicMass = 1.0e6f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

// Compares exactly and leaves out z, so a change of z alone never teleports a body. Even the
// smallest change of x, y or rotation does.
bool SamePose(Vec3 a, Vec3 b, float ra, float rb) { return a.x == b.x && a.y == b.y && ra == rb; }

}  // namespace

// Box2D calls BeginContact inside Step, and SayGoodbye inside DestroyBody for joints and fixtures
// that go down with a body. Destroying a joint or fixture directly does not call SayGoodbye, so
// DestroyJoint and DestroyCollider clear the handles themselves.
class PhysicsWorld::Listener : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}

    // The world is locked during Step, so the pair is only noted. One trigger among the two is
    // enough. Refs are kept because an earlier pair's handler may destroy either collider.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        world_.entered_.push_back({Ref<Collider>(ColliderOf(a)), Ref<Collider>(ColliderOf(b))});
    }

    void SayGoodbye(b2Joint* joint) override {
        if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
            hinge->joint_ = nullptr;
            hinge->dirty_ = true;
            world_.dirty_ = true;
        }
    }

    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider* collider = ColliderOf(fixture)) {
            collider->fixture_ = nullptr;
            collider->dirty_ = true;
            world_.dirty_ = true;
        }
    }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), native_(std::make_unique<Native>()), listener_(std::make_unique<Listener>(*this)) {
    native_->world.SetContactListener(listener_.get());
    native_->world.SetDestructionListener(listener_.get());
    // The ground lies unrotated at the origin, so a point in its local space is also a world
    // point.
    b2BodyDef def;
    def.type = b2_staticBody;
    native_->ground = native_->world.CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) c->fixture_ = nullptr, c->ownBody_ = nullptr;
    for (HingeJoint2D* j : joints_) j->joint_ = nullptr;
    for (Rigidbody2D* b : bodies_) b->body_ = nullptr;
    // listener_ is declared after native_ and is therefore destroyed first, so Box2D must not keep
    // pointers to it.
    native_->world.SetDestructionListener(nullptr);
    native_->world.SetContactListener(nullptr);
}

// Counts the ground and the colliders' own static bodies too: a world without components returns
// 1.
size_t PhysicsWorld::bodyCount() const { return static_cast<size_t>(native_->world.GetBodyCount()); }

void PhysicsWorld::Add(Rigidbody2D& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
    BuildBody(body);
    // Colliders of its object and below move onto it; joints on it or to it are rebuilt.
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->isActiveAndEnabled()) {
            // BuildCollider searches for the nearest body itself, so a child with a built
            // Rigidbody2D of its own stays on that one.
            c->dirty_ = true;
            BuildCollider(*c);
        }
    for (HingeJoint2D* j : joints_)
        if (&j->gameObject() == &body.gameObject() || j->connected_ == &body) {
            j->dirty_ = true;
            BuildJoint(*j);
        }
}

void PhysicsWorld::Add(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
    collider.dirty_ = true;
    BuildCollider(collider);
}

void PhysicsWorld::Add(HingeJoint2D& joint) {
    if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
    joint.dirty_ = true;
    BuildJoint(joint);
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
    DestroyBody(body);
    std::erase(bodies_, &body);
    // Its colliders were destroyed with it; they come back on a body of their own, or the parent's.
    for (Collider* c : colliders_)
        if (c->rigidbody_ == &body) {
            c->rigidbody_ = nullptr;
            c->dirty_ = dirty_ = true;
        }
    // The other body has no Box2D body any more, so the next Build pins these hinges to the ground
    // instead.
    for (HingeJoint2D* j : joints_)
        if (j->connected_ == &body) j->dirty_ = dirty_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    DestroyCollider(collider);
    std::erase(colliders_, &collider);
}

void PhysicsWorld::Remove(HingeJoint2D& joint) {
    DestroyJoint(joint);
    std::erase(joints_, &joint);
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    // Normally OnDisable already removed it; this covers components freed without being disabled.
    if (auto* body = dynamic_cast<Rigidbody2D*>(&component)) Remove(*body);
    else if (auto* collider = dynamic_cast<Collider*>(&component)) Remove(*collider);
    else if (auto* joint = dynamic_cast<HingeJoint2D*>(&component)) Remove(*joint);
}

void PhysicsWorld::BuildBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    b2BodyDef def;
    def.type = rb.bodyType == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    const Vec3 p = rb.transform().position();
    def.position = {p.x, p.y};
    def.angle = rb.transform().rotation() * Mathf::Deg2Rad;
    def.gravityScale = rb.bodyType == BodyType::Dynamic ? rb.gravityScale : 0.0f;
    def.linearDamping = rb.linearDamping;
    def.angularDamping = rb.angularDamping;
    def.fixedRotation = (rb.constraints & kFreezeRotation) != 0;
    def.allowSleep = rb.bodyType == BodyType::Dynamic;
    def.linearVelocity = ToB2(rb.kinematicVelocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = Handle(native_->world.CreateBody(&def));
    // Recording the starting pose keeps the first SyncFromTransforms from taking it for a move by
    // game code.
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = rb.transform().rotation();
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    native_->world.DestroyBody(Box2D(rb.body_));  // takes its fixtures and joints along (listener clears them)
    rb.body_ = nullptr;
}

// Walks up from the collider's object to the first Rigidbody2D that has a built body, passing over
// disabled ones. The new fixture starts without contacts, so a trigger that still overlaps
// something is reported as entered again.
void PhysicsWorld::BuildCollider(Collider& c) {
    Rigidbody2D* target = nullptr;
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        auto* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->body_) {
            target = rb;
            break;
        }
    }
    // Must run before rigidbody_ and ownBody_ are set, because it destroys and clears the old
    // values.
    DestroyCollider(c);
    c.rigidbody_ = target;
    PhysicsBody* body = target ? target->body_ : nullptr;
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec3 p = c.transform().position();
        def.position = {p.x, p.y};
        def.angle = c.transform().rotation() * Mathf::Deg2Rad;
        c.ownBody_ = Handle(native_->world.CreateBody(&def));
        body = c.ownBody_;
    }
    c.fixture_ = c.BuildShape(*body, 1.0f);
    if (b2Fixture* fixture = Box2D(c.fixture_)) {
        fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(&c);
        fixture->SetSensor(c.isTrigger);
        fixture->SetFriction(c.friction);
        fixture->SetRestitution(c.bounciness);
        b2Filter filter;
        filter.categoryBits = c.categoryBits;
        filter.maskBits = c.maskBits;
        fixture->SetFilterData(filter);
    }
    c.dirty_ = false;
    if (target && target->bodyType != BodyType::Static) {
        // The body's mass is a setting, not a result of the shapes' areas.
        b2MassData mass;
        b2Body* targetBody = Box2D(target->body_);
        // Recomputes mass and inertia from all fixtures on the body, dropping what was set for an
        // earlier collider. Shapes with a total area of 6 at density 1 give mass 6; for a wanted
        // mass of 3 the factor is 0.5, and the inertia is halved too.
        targetBody->ResetMassData();
        targetBody->GetMassData(&mass);
        const float wanted = target->bodyType == BodyType::Kinematic ? kKinematicMass : std::max(target->mass, 1e-4f);
        const float factor = mass.mass > 0.0f ? wanted / mass.mass : 1.0f;
        mass.mass = wanted;
        // The inertia can be 0, for example with fixed rotation and the centre of mass at the
        // body's origin; a tenth of the mass replaces it.
        mass.I = mass.I > 0.0f ? mass.I * factor : wanted * 0.1f;
        targetBody->SetMassData(&mass);
    }
}

// The fixture goes before its own body, so SayGoodbye is not called and a plain rebuild does not
// mark the world dirty.
void PhysicsWorld::DestroyCollider(Collider& c) {
    if (b2Fixture* fixture = Box2D(c.fixture_)) {
        fixture->GetBody()->DestroyFixture(fixture);
        c.fixture_ = nullptr;
    }
    if (c.ownBody_) {
        native_->world.DestroyBody(Box2D(c.ownBody_));
        c.ownBody_ = nullptr;
    }
    c.rigidbody_ = nullptr;
}

// Without a built body on its own object the hinge stays unbuilt until that Rigidbody2D is added.
// A connected Rigidbody2D without a body is replaced by the ground, and its Add rebuilds the
// joint.
void PhysicsWorld::BuildJoint(HingeJoint2D& j) {
    if (j.joint_ && !j.dirty_) return;
    DestroyJoint(j);
    auto* own = j.GetComponent<Rigidbody2D>();
    if (!own || !own->body_) return;
    Rigidbody2D* connected = j.connected_.Get();
    b2Body* ownBody = Box2D(own->body_);
    b2Body* other = connected && connected->body_ ? Box2D(connected->body_) : native_->ground;

    const Vec3 scale = j.transform().lossyScale();
    b2RevoluteJointDef def;
    def.bodyA = ownBody;
    def.bodyB = other;
    // Box2D bodies have no scale, so it is applied here: an anchor of (0.5, 0) under a scale of
    // (2, 1) becomes (1, 0).
    def.localAnchorA = {j.anchor.x * scale.x, j.anchor.y * scale.y};
    if (j.autoConfigureConnectedAnchor) {
        const b2Vec2 world = ownBody->GetWorldPoint(def.localAnchorA);
        def.localAnchorB = other->GetLocalPoint(world);
        j.connectedAnchor = FromB2(def.localAnchorB);
    } else if (other == native_->ground) {
        def.localAnchorB = ToB2(j.connectedAnchor);
    } else {
        const Vec3 otherScale = connected->transform().lossyScale();
        def.localAnchorB = {j.connectedAnchor.x * otherScale.x, j.connectedAnchor.y * otherScale.y};
    }
    // Makes the pose at build time the joint's zero angle. With this body at 30 degrees and the
    // other at 50, the reference is 20 degrees, in radians.
    def.referenceAngle = other->GetAngle() - ownBody->GetAngle();
    def.collideConnected = j.enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = Handle(native_->world.CreateJoint(&def));
    j.dirty_ = false;
    // Creating a joint does not wake its bodies, and a sleeping one would ignore the new joint.
    ownBody->SetAwake(true);
}

void PhysicsWorld::DestroyJoint(HingeJoint2D& j) {
    if (!j.joint_) return;
    native_->world.DestroyJoint(Box2D(j.joint_));
    j.joint_ = nullptr;
}

void PhysicsWorld::Build() {
    if (!dirty_) return;
    dirty_ = false;
    // Bodies come first: colliders look for a built body above them, and joints need the bodies at
    // their ends.
    for (Rigidbody2D* b : bodies_) BuildBody(*b);
    for (Collider* c : colliders_)
        if (c->dirty_ || !c->fixture_) BuildCollider(*c);
    for (HingeJoint2D* j : joints_)
        if (j->dirty_ || !j->joint_) BuildJoint(*j);
}

void PhysicsWorld::SyncFromTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = Box2D(rb->body_);
        if (!body) continue;
        const Vec3 p = rb->transform().position();
        const float r = rb->transform().rotation();
        // SetTransform leaves the velocity alone, so a dynamic body moved by game code carries on
        // from its new place.
        if (!SamePose(p, rb->syncedPosition_, r, rb->syncedRotation_)) {
            body->SetTransform({p.x, p.y}, r * Mathf::Deg2Rad);
            body->SetAwake(true);
            rb->syncedPosition_ = p;
            rb->syncedRotation_ = r;
        }
        if (rb->bodyType == BodyType::Kinematic) {
            body->SetLinearVelocity(ToB2(rb->kinematicVelocity_));
            body->SetAngularVelocity(0.0f);
            body->SetAwake(true);
        } else if (rb->bodyType == BodyType::Dynamic) {
            if (rb->pendingForce_.x != 0.0f || rb->pendingForce_.y != 0.0f) body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
            if (rb->pendingTorque_ != 0.0f) body->ApplyTorque(rb->pendingTorque_, true);
        }
        // Cleared for static and kinematic bodies too, so old forces do not act after a change of
        // type. A Rigidbody2D without a body was skipped above and keeps its forces.
        rb->pendingForce_ = {};
        rb->pendingTorque_ = 0.0f;
    }
    for (Collider* c : colliders_) {
        b2Body* own = Box2D(c->ownBody_);
        if (!own) continue;
        const Vec3 p = c->transform().position();
        const float r = c->transform().rotation() * Mathf::Deg2Rad;
        const b2Vec2 at = own->GetPosition();
        if (at.x != p.x || at.y != p.y || own->GetAngle() != r) own->SetTransform({p.x, p.y}, r);
    }
}

void PhysicsWorld::SyncToTransforms() {
    const float dt = Time::kFixedDeltaTime;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = Box2D(rb->body_);
        if (!body || rb->bodyType == BodyType::Static) continue;
        b2Vec2 p = body->GetPosition();
        float angle = body->GetAngle();
        // Putting a body back where it already is still makes Box2D recompute its shapes' bounds and
        // move it in the broad phase, so it is done only when the step moved it off its path.
        if (rb->bodyType == BodyType::Kinematic) {
            const b2Vec2 v = ToB2(rb->kinematicVelocity_);
            const b2Vec2 at = p;
            const float turned = angle;
            // Starts from the last synced position, not from where Box2D left the body, so pushes
            // have no effect. From x = 2 with velocity 3 and a dt of 0.02, x becomes 2.06.
            p = {rb->syncedPosition_.x + v.x * dt, rb->syncedPosition_.y + v.y * dt};
            angle = rb->syncedRotation_ * Mathf::Deg2Rad;
            if (at.x != p.x || at.y != p.y || turned != angle) body->SetTransform(p, angle);
            const b2Vec2 moving = body->GetLinearVelocity();
            if (moving.x != v.x || moving.y != v.y) body->SetLinearVelocity(v);
            if (body->GetAngularVelocity() != 0.0f) body->SetAngularVelocity(0.0f);
        } else if (rb->constraints & (kFreezePositionX | kFreezePositionY)) {
            // Box2D can fix rotation but not a single axis, so movement along a frozen axis is
            // undone here. Zeroing the velocity keeps gravity from building up along it.
            const b2Vec2 at = p;
            b2Vec2 v = body->GetLinearVelocity();
            const b2Vec2 moving = v;
            if (rb->constraints & kFreezePositionX) p.x = rb->syncedPosition_.x, v.x = 0.0f;
            if (rb->constraints & kFreezePositionY) p.y = rb->syncedPosition_.y, v.y = 0.0f;
            if (at.x != p.x || at.y != p.y) body->SetTransform(p, angle);
            if (moving.x != v.x || moving.y != v.y) body->SetLinearVelocity(v);
        }
        const Vec3 now{p.x, p.y, rb->syncedPosition_.z};
        const float degrees = angle * Mathf::Rad2Deg;
        if (!SamePose(now, rb->syncedPosition_, degrees, rb->syncedRotation_)) {
            rb->transform().SetPosition(now);
            rb->transform().SetRotation(degrees);
            // Read back what the transform holds, so rounding in the parent chain is not taken
            // for a move by game code.
            rb->syncedPosition_ = rb->transform().position();
            rb->syncedRotation_ = rb->transform().rotation();
        }
    }
}

void PhysicsWorld::ReportTriggers() {
    if (entered_.empty()) return;
    auto contacts = std::move(entered_);
    entered_.clear();
    auto tell = [](Collider* self, Collider* other) {
        GameObject& object = self->gameObject();
        // Collected before the calls, because a handler may add or remove components while the
        // list is walked. Each is checked again at its turn, as an earlier handler may have
        // disabled it.
        std::vector<Ref<Component>> listeners;
        for (const auto& c : object.components())
            if ((c->handlers() & kHandlerOnTriggerEnter) && c->isActiveAndEnabled()) listeners.emplace_back(c.get());
        for (auto& ref : listeners)
            if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnTriggerEnter(*other);
    };
    for (auto& contact : contacts) {
        // Both sides are told. The refs are read again for the second, since the first side's
        // handlers may have destroyed either collider.
        if (Collider* a = contact.a.Get(); a && contact.b) tell(a, contact.b.Get());
        if (Collider* b = contact.b.Get(); b && contact.a) tell(b, contact.a.Get());
    }
}

// The first Build lets the step see recent changes; the last one applies what trigger handlers
// changed. Poses are written back before the handlers run, so they read transforms that match the
// step.
void PhysicsWorld::PhysicsStep(float dt) {
    Build();
    SyncFromTransforms();
    native_->world.Step(dt, 8, 3);
    SyncToTransforms();
    ReportTriggers();
    Build();
}

std::vector<HingeJoint2D*> PhysicsWorld::ActiveHingeJoints() const {
    std::vector<HingeJoint2D*> found;
    for (HingeJoint2D* j : joints_)
        if (j->joint_ && j->isActiveAndEnabled()) found.push_back(j);
    return found;
}

}  // namespace Engine
