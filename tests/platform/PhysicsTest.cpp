/*
 * Runs the physics world inside a headless game and checks what components see of it: poses,
 * velocities, trigger calls and hinge joints. The fixture's helpers build bodies and circle
 * colliders, the tests let frames pass, and the results are read from transforms, rigid bodies or
 * a TriggerLog. Physics advances in steps of 0.02 s while frames last 1/60 s, so a single frame
 * may hold no step, and tests that need one run several frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/HeadlessGame.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"

using namespace Engine;

namespace {

class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { touched.push_back(other.name()); }
    std::vector<std::string> touched;
};

// Starts a fade when it is touched, as the bait does with a catch's price label.
class TweenOnTouch : public Component {
public:
    void OnTriggerEnter(Collider&) override {
        Tweens::Value(0.0f, 1.0f, 0.1f, [this](float v) { faded = v; }, this);
    }
    float faded = 0.0f;
};

// A system that joins the frame after the physics world and does nothing.
struct QuietSystem : SceneSystem {
    explicit QuietSystem(Scene&) {}
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject* Body(const char* name, Vec3 at, BodyType type, float gravity = 0.0f) {
        GameObject* object = scene.CreateObject(name);
        object->transform().SetPosition(at);
        // The fields are set while the batch is open, so body type and gravity are in place by the
        // time it closes. The position is set before the body is added.
        Scene::Batch batch(scene);
        auto* rb = object->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravity;
        return object;
    }
    CircleCollider2D* Circle(GameObject* object, float radius, bool trigger) {
        Scene::Batch batch(scene);
        auto* c = object->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }

    HeadlessGame game;
    Scene& scene = game.scene();
};

TEST_F(PhysicsTest, GravityScaleMultipliesTheWorldsGravityAndPosesAreWrittenBack) {
    GameObject* stone = Body("stone", {0, 0, 0}, BodyType::Dynamic, 10.0f);
    Circle(stone, 0.2f, false);
    game.Seconds(0.5);
    const auto* rb = stone->GetComponent<Rigidbody2D>();
    // 25 steps of 0.02 s at 98.1 m/s² give 49.05 m/s downwards. One step adds 1.96 m/s, so with a
    // tolerance of 1 even a single missing or extra step fails. The fall itself is a little over
    // 12 m, past the 10 m asked for below.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 10.0f * 0.5f, 1.0f);
    EXPECT_LT(stone->transform().position().y, -10.0f);
    EXPECT_NEAR(stone->transform().position().x, 0.0f, 1e-5);
}

TEST_F(PhysicsTest, TriggersReportEnteredToBothObjectsOnceEvenBetweenKinematicBodies) {
    GameObject* bait = Body("bait", {0, 0, 0}, BodyType::Kinematic);
    Circle(bait, 0.3f, true);
    auto* baitLog = bait->AddComponent<TriggerLog>();
    GameObject* fish = Body("fish", {3, 0, 0}, BodyType::Kinematic);
    Circle(fish, 0.3f, false);
    auto* fishLog = fish->AddComponent<TriggerLog>();
    // The centres are 3 m apart and the radii add up to 0.6 m, so nothing touches yet. At 0.2 m
    // they overlap, and the ten frames spent there must still give one entry on each side.
    game.Frames(3);
    EXPECT_TRUE(baitLog->touched.empty());

    fish->transform().SetPosition({0.2f, 0, 0});  // moved by game code: teleported before the step
    game.Frames(10);
    EXPECT_EQ(baitLog->touched, std::vector<std::string>{"fish"});
    EXPECT_EQ(fishLog->touched, std::vector<std::string>{"bait"});
}

// The scene's first tween, made in a trigger handler during the physics step, adds the tweens to
// the scene's systems while the step goes over them.
TEST_F(PhysicsTest, ATriggerHandlerMayMakeTheScenesFirstTween) {
    // Makes sure that the handler, and not some earlier code, is what adds the tweens.
    ASSERT_EQ(scene.FindSystem<Tweens>(), nullptr);
    GameObject* bait = Body("bait", {0, 0, 0}, BodyType::Kinematic);
    Circle(bait, 0.3f, true);
    auto* touched = bait->AddComponent<TweenOnTouch>();
    GameObject* fish = Body("fish", {0.2f, 0, 0}, BodyType::Kinematic);
    Circle(fish, 0.3f, false);
    // Puts another system behind the physics world, so the pass over the systems still has one to
    // visit after the handler has made the list grow.
    scene.System<QuietSystem>();
    game.Seconds(0.5);
    EXPECT_FLOAT_EQ(touched->faded, 1.0f);
}

TEST_F(PhysicsTest, CollisionFiltersKeepFishApart) {
    GameObject* a = Body("a", {0, 0, 0}, BodyType::Kinematic);
    GameObject* b = Body("b", {0.1f, 0, 0}, BodyType::Kinematic);
    for (GameObject* fish : {a, b}) {
        Scene::Batch batch(scene);
        auto* c = fish->AddComponent<CircleCollider2D>();
        c->isTrigger = true;
        // Mask 0x0001 and category 0x0002 share no bit, so the two are never paired although their
        // centres are only 0.1 m apart.
        c->categoryBits = 0x0002;
        c->maskBits = 0x0001;  // meets the bait's category only
    }
    auto* log = a->AddComponent<TriggerLog>();
    game.Frames(5);
    EXPECT_TRUE(log->touched.empty());
}

TEST_F(PhysicsTest, ABodyAtRestStillReportsOnceItsTransformMoves) {
    GameObject* sensor = scene.CreateObject("sensor");
    sensor->transform().SetPosition({5, 0, 0});
    // The sensor has a collider but no Rigidbody2D. The other body must therefore be woken by its
    // own transform change, or the overlap would go unreported.
    Circle(sensor, 0.5f, true);
    GameObject* resting = Body("resting", {0, 0, 0}, BodyType::Dynamic, 0.0f);
    Circle(resting, 0.3f, false);
    auto* log = resting->AddComponent<TriggerLog>();
    game.Seconds(2.0);  // long enough for Box2D to put it to sleep
    resting->transform().SetPosition({5, 0, 0});
    game.Frames(3);
    EXPECT_EQ(log->touched, std::vector<std::string>{"sensor"});
}

TEST_F(PhysicsTest, ForcesAccumulateUntilTheNextStepThenClear) {
    GameObject* puck = Body("puck", {0, 0, 0}, BodyType::Dynamic);
    puck->GetComponent<Rigidbody2D>()->mass = 2.0f;
    Circle(puck, 0.5f, false);
    game.Frames(1);
    auto* rb = puck->GetComponent<Rigidbody2D>();
    rb->AddForce({10, 0});
    rb->AddForce({10, 0});
    game.Frames(3);  // at least one physics step
    // Two pushes of 10 on a mass of 2 for one step give 20 / 2 * 0.02 = 0.2 m/s. The three frames
    // hold three steps, so forces that were not cleared would give 0.6.
    EXPECT_NEAR(rb->velocity().x, 20.0f / 2.0f * Time::kFixedDeltaTime, 1e-4);
    rb->AddForce({4, 0}, ForceMode::Impulse);
    // No frame has run since the impulse: 4 / 2 = 2 m/s is added to the 0.2 straight away.
    EXPECT_NEAR(rb->velocity().x, 0.2f + 2.0f, 1e-4) << "an impulse acts at once";
}

TEST_F(PhysicsTest, FrozenAxesStay) {
    GameObject* bead = Body("bead", {1, 2, 0}, BodyType::Dynamic, 1.0f);
    Circle(bead, 0.1f, false);
    bead->GetComponent<Rigidbody2D>()->SetConstraints(kFreezePositionY | kFreezeRotation);
    bead->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    game.Seconds(0.5);
    EXPECT_NEAR(bead->transform().position().y, 2.0f, 1e-5);
    // At 1 m/s for 0.5 s the bead gets to about 1.5; the limit of 1.3 leaves room for the step
    // timing.
    EXPECT_GT(bead->transform().position().x, 1.3f);
}

TEST_F(PhysicsTest, HingeJointsHangABodyAndRebuildWhenTheConnectedBodyChanges) {
    GameObject* hook = Body("hook", {0, 0, 0}, BodyType::Kinematic);
    Circle(hook, 0.1f, true);
    GameObject* fish = Body("fish", {0, -1, 0}, BodyType::Dynamic, 10.0f);
    Circle(fish, 0.2f, false);
    HingeJoint2D* joint = nullptr;
    {
        Scene::Batch batch(scene);
        // The joint starts without a connected body and is joined to the fish a frame later, so
        // SetConnectedBody has to build the hinge on a component that is already running.
        joint = hook->AddComponent<HingeJoint2D>();
        joint->anchor = {0, 0};
        joint->connectedAnchor = {0, 1};  // the fish's head, 1 m above its centre
    }
    game.Frames(1);
    joint->SetConnectedBody(fish->GetComponent<Rigidbody2D>());
    EXPECT_EQ(PhysicsWorld::Of(scene).ActiveHingeJoints().size(), 1u);

    game.Seconds(1.0);
    EXPECT_NEAR(fish->transform().position().y, -1.0f, 0.05f) << "hangs instead of falling";

    hook->transform().SetPosition({2, 0, 0});
    game.Seconds(1.0);
    // Only the distance is checked, because the fish may still be swinging after the hook's jump
    // to x = 2.
    const Vec3 offset = fish->transform().position() - hook->transform().position();
    EXPECT_NEAR(offset.xy().Length(), 1.0f, 0.05f) << "swings on the hook, 1 m below it";

    // Placed 1 m below the moved hook, so the unchanged connectedAnchor (0, 1) falls exactly on it
    // and the new body hangs without a jolt.
    GameObject* other = Body("other", {2, -1, 0}, BodyType::Dynamic, 10.0f);
    Circle(other, 0.2f, false);
    joint->SetConnectedBody(other->GetComponent<Rigidbody2D>());
    game.Seconds(1.0);
    EXPECT_LT(fish->transform().position().y, -5.0f) << "the old fish is free and falls";
    EXPECT_NEAR(other->transform().position().y, -1.0f, 0.05f);

    joint->SetEnabled(false);
    EXPECT_TRUE(PhysicsWorld::Of(scene).ActiveHingeJoints().empty());
}

TEST_F(PhysicsTest, DestroyingBodiesMidContactIsSafe) {
    GameObject* bait = Body("bait", {0, 0, 0}, BodyType::Kinematic);
    Circle(bait, 0.5f, true);
    for (int i = 0; i < 20; ++i) {
        GameObject* fish = Body("fish", {0, 0, 0}, BodyType::Kinematic);
        Circle(fish, 0.2f, false);
        // The delays run from 0 to 0.57 s, so fish disappear one after another while the rest
        // still overlap the bait. The 60 frames below last 1 s and outlive them all.
        scene.Destroy(fish, 0.03f * static_cast<float>(i));
    }
    game.Frames(60);
    EXPECT_EQ(PhysicsWorld::Of(scene).bodyCount(), 2u);  // the bait and the world's fixed point
}

}  // namespace
