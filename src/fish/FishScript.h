#pragma once

#include <cstdint>
#include <string>

#include "core/Tuning.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace Engine
class BaitScript;
class IHook;

// One fish in the water: its kind (name, price, category), a back-and-forth patrol in timed legs
// until it is hooked, and its reaction to touching the rising bait.
//
// The patrol is a step in the fish's every-frame handler rather than a routine per fish: a scene
// holds thousands of fish, and a plain step costs a fraction of resuming a routine. It keeps a
// routine's timing: the first step is taken at start-up, one step a frame after that, and when a leg
// ends the next one takes its first step in the same frame.
class FishScript : public Engine::Component {
public:
    enum class FishCategory : int32_t { REGULAR = 0, RARE = 1 };

    // Every fish is drawn at this size factor; templates size their sprite and collider for it.
    static constexpr float kScale = 0.55f;
    // A leg to the left or right ends once the fish is this far from the middle of the water.
    static constexpr float kTurnX = Tuning::Fish::kTurnX;
    // Gravity scale of a fish that touched the rising bait: it hangs from the hook or drops away.
    static constexpr float kHeavyGravity = Tuning::Fish::kHeavyGravity;

    // Partners, handed over by the fish's template when the fish is made.
    Engine::Ref<Engine::GameObject> hook;
    Engine::Ref<Engine::GameObject> bait;
    bool baited = false;
    std::string direction;
    float initSpeed = Tuning::Fish::kRegularSpeed;
    float duration = Tuning::Fish::kRegularLeg;
    std::string fishName = "nemo";
    int price = 0;
    FishCategory fishCategory = FishCategory::REGULAR;
    Engine::Ref<BaitScript> baitScript;
    Engine::SpriteRenderer* spriteR = nullptr;
    Engine::Rigidbody2D* rigidbodyComponent = nullptr;
    IHook* moveScp = nullptr;  // the hook controller on `hook`: the fish reacts only while it rises
    Engine::Ref<Engine::GameObject> shine;  // a rare fish's shine, hidden once it is hooked
    int randomDirection = 0;
    float randomScale = kScale;

    // Speed class, first facing and size, from fishCategory and randomDirection.
    void SetRandomProperty();
    // Swims back and forth, a leg each way, while the fish is not hooked, first towards `direction`
    // at `initSpeed`; takes the first step now. Started by the start-up; starting again begins anew.
    void StartPatrol();
    bool patrolling() const { return patrol_.active; }
    // A quarter turn by the facing, for animations that stand a fish on its head; crabs stay upright.
    void setUpward();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    enum class Heading : uint8_t { Left, Right, Up, Down };
    struct PatrolState {
        bool active = false;
        bool waitingForCycle = false;  // both legs ended in the frame the cycle began: go on next frame
        bool secondLeg = false;
        bool sideways = false;          // the leg's heading is left or right
        Heading first = Heading::Left;  // the heading of the cycle's first leg
        Heading leg = Heading::Left;    // the heading of the leg being swum
        float progress = 0.0f;          // 0 → 1 over the leg's duration
        float rate = 0.0f;              // 1 / duration, read when the leg began
        float speed = 0.0f;             // read when the leg began
        int64_t cycleFrame = 0;         // the frame the cycle began in
        int64_t lastFrame = 0;          // the frame of the last step: the next one is in a later frame
    };

    // Goes on with the patrol from where the last frame left it, as far as one frame goes.
    void RunPatrol(bool resumed);
    void BeginLeg(Heading heading);
    // One step of the current leg; true when it ended the leg (it reached a side).
    bool Step();
    void MirrorX();
    void MirrorY();

    PatrolState patrol_;
};
