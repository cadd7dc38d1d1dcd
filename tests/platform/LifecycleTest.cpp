/*
 * Drives a headless game frame by frame and checks when the scene calls component handlers, and in
 * what order. Recorder components append one entry per call to the shared list g_calls; a test
 * clears it, runs frames or changes an object, then compares it with the expected sequence.
 * Further tests cover delayed destruction, lookups, re-parenting of transforms and a template that
 * throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessGame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Time.h"

using namespace Engine;

namespace {

// Kept outside the components because entries such as "Q.OnDestroy" are read after the component
// that wrote them is gone. It outlives a test too, so SetUp empties it.
std::vector<std::string> g_calls;

// Records every handler it is called for, as "<object>.<handler>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            // The callback is moved out and the member emptied before the call, so it runs in one
            // Update only and may itself set a new onUpdate. The explicit nullptr is needed
            // because a moved-from std::function is left in an unspecified state.
            auto call = std::move(onUpdate);
            onUpdate = nullptr;
            call();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

    std::function<void()> onUpdate;

private:
    void Note(const char* handler) { g_calls.push_back(name() + "." + handler); }
};

class OnlyUpdate : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

class NoHandlers : public Component {};

class WaitsAFrame : public Component {
public:
    void Start() override {
        // The component goes in as a parameter, not a capture: the lambda object is a temporary
        // that is gone after this statement, while parameters are copied into the coroutine's
        // frame and survive the co_await.
        StartRoutine([](WaitsAFrame* self) -> Routine {
            co_await NextFrame{};
            g_calls.push_back(self->name() + ".routine");
        }(this));
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Must stay declared before scene: members are initialised in declaration order, and scene is
    // taken from game.
    HeadlessGame game;
    Scene& scene = game.scene();
};

TEST_F(LifecycleTest, OneFrameRunsHandlersInOrderAndObjectsMadeDuringItStartNextFrame) {
    GameObject* a = scene.CreateObject("A");
    a->AddComponent<Recorder>();
    a->AddComponent<WaitsAFrame>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));

    // B appears in the middle of A's Update. Its Awake and OnEnable run inside AddComponent,
    // before A's LateUpdate, but its Start and first Update wait for the next frame.
    a->GetComponent<Recorder>()->onUpdate = [&] { scene.CreateObject("B")->AddComponent<Recorder>(); };
    g_calls.clear();
    game.Frames(1);  // 1/60 s: no physics step yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));

    g_calls.clear();
    // Two frames make 2/60 = 0.033 s, so one step of 0.02 s runs and 0.013 s is carried over. The
    // step comes after B's Start and before the updates; the routine begun in the first frame
    // resumes between Update and LateUpdate.
    game.Frames(1);  // the accumulator passes 0.02 s: one physics step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                                 "A.routine", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyDefinedHandlersAreKnownAndCalled) {
    EXPECT_EQ(HandlersOf<OnlyUpdate>(), kHandlerUpdate);
    EXPECT_EQ(HandlersOf<NoHandlers>(), 0u);
    EXPECT_EQ(HandlersOf<Recorder>() & kHandlerOnTriggerEnter, 0u);

    GameObject* object = scene.CreateObject("plain");
    auto* counter = object->AddComponent<OnlyUpdate>();
    object->AddComponent<NoHandlers>();
    game.Frames(3);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(LifecycleTest, InactiveObjectsWaitAndDeactivationDisables) {
    GameObject* parent = scene.CreateObject("P");
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>();
    game.Frames(2);
    EXPECT_TRUE(g_calls.empty()) << "an inactive object's component is not even awake";

    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    game.Frames(1);
    parent->SetActive(false);
    parent->SetActive(true);
    // Drops whatever the two SetActive calls recorded. The next frame is the fourth: 0.01 s
    // carried over plus 1/60 s passes 0.02 s, hence one FixedUpdate.
    g_calls.clear();
    game.Frames(1);
    // Start and Awake never run twice; the frame after re-activation is an ordinary frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.FixedUpdate", "C.Update", "C.LateUpdate"}));

    g_calls.clear();
    child->GetComponent<Recorder>()->SetEnabled(false);
    game.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    GameObject* parent = scene.CreateObject("P");
    parent->AddComponent<Recorder>();
    GameObject* child = scene.CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>();
    // A Ref turns false once its target is destroyed, so it can still be tested after the frame,
    // when the raw pointers must not be used.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    game.Frames(1);

    g_calls.clear();
    parent->GetComponent<Recorder>()->onUpdate = [&] {
        scene.Destroy(parent);
        EXPECT_TRUE(parentRef) << "still there until the frame ends";
    };
    game.Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(scene.Find("C"), nullptr);
    // The frame's ordinary calls come first, so only the last four entries are compared. Both
    // OnDisable calls precede either OnDestroy, parent before child each time.
    const std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsGameTime) {
    GameObject* object = scene.CreateObject("D");
    Ref<GameObject> ref(object);
    scene.Destroy(object, 0.5f);
    // 29 frames of 1/60 s make 0.483 s, short of the 0.5 s delay; the thirtieth reaches it.
    game.Frames(29);
    EXPECT_TRUE(ref);
    game.Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LookupsSeeOnlyActiveObjects) {
    GameObject* first = scene.CreateObject("first");
    first->SetTag("Hook");
    first->AddComponent<OnlyUpdate>();
    GameObject* second = scene.CreateObject("second");
    second->AddComponent<OnlyUpdate>();

    EXPECT_EQ(scene.FindObjectOfType<OnlyUpdate>(), first->GetComponent<OnlyUpdate>());
    EXPECT_EQ(scene.FindObjectsOfType<OnlyUpdate>().size(), 2u);
    EXPECT_EQ(scene.FindWithTag("Hook"), first);
    EXPECT_EQ(scene.Find("second"), second);

    first->SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<OnlyUpdate>(), second->GetComponent<OnlyUpdate>());
    EXPECT_EQ(scene.FindWithTag("Hook"), nullptr);
    EXPECT_EQ(scene.Find("first"), nullptr);
}

TEST_F(LifecycleTest, QuittingCallsApplicationQuitBeforeDestroying) {
    scene.CreateObject("Q")->AddComponent<Recorder>();
    game.Frames(1);
    g_calls.clear();
    game.Restart();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Q.OnApplicationQuit", "Q.OnDisable", "Q.OnDestroy"}));
}

TEST(TransformTest, ParentingKeepsWorldOrLocalValues) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().SetPosition({10, 5, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});

    // Keeps its world values: the offset (2, 0) from the parent, turned back by 90°, is (0, -2),
    // and dividing by the scale 2 gives the local position (0, -1).
    GameObject* kept = scene.CreateObject("kept");
    kept->transform().SetPosition({12, 5, 0});
    kept->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(kept->transform().position().x, 12, 1e-4);
    EXPECT_NEAR(kept->transform().position().y, 5, 1e-4);
    EXPECT_NEAR(kept->transform().localPosition().y, -1, 1e-4) << "2 m to the right of a parent turned 90° and scaled 2";
    EXPECT_NEAR(kept->transform().rotation(), 0, 1e-4);
    EXPECT_NEAR(kept->transform().lossyScale().x, 1, 1e-4);

    // Keeps its local values: (1, 0) scaled by 2 and turned 90° is (0, 2), so the world position
    // becomes (10, 5) + (0, 2) = (10, 7).
    GameObject* local = scene.CreateObject("local");
    local->transform().SetLocalPosition({1, 0, 0});
    local->transform().SetParent(&parent->transform(), false);
    EXPECT_NEAR(local->transform().localPosition().x, 1, 1e-4);
    EXPECT_NEAR(local->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(local->transform().position().y, 7, 1e-4);

    EXPECT_NEAR(parent->transform().InverseTransformPoint(local->transform().position()).x, 1, 1e-4);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ATemplateThatFailsLeavesNothingAwakeBehind) {
    // Throws after adding the component, so the empty g_calls below also shows that Awake does not
    // run while a template is still building its object.
    Templates::Register("broken", [](GameObject& root) {
        root.AddComponent<Recorder>();
        throw std::runtime_error("no art");
    });
    EXPECT_THROW(scene.Instantiate("broken"), std::runtime_error);
    game.Frames(1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.objectCount(), 0u);
    Templates::Unregister("broken");
}

}  // namespace
