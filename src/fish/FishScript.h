#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace Engine
class BaitScript;
class MoveScript;

// One fish in the water: its kind (name, price, category), a back-and-forth patrol in timed legs
// until it is hooked, and its reaction to touching the rising bait.
class FishScript : public Engine::Component {
public:
    enum class FishCategory : int32_t { REGULAR = 0, RARE = 1 };

    // Every fish is drawn at this size factor; templates size their sprite and collider for it.
    static constexpr float kScale = 0.55f;
    // A leg to the left or right ends once the fish is this far from the middle of the water.
    static constexpr float kTurnX = 4.0f;
    // Gravity scale of a fish that touched the rising bait: it hangs from the hook or drops away.
    static constexpr float kHeavyGravity = 100.0f;

    Engine::Ref<Engine::GameObject> hook;
    Engine::Ref<Engine::GameObject> bait;
    bool baited = false;
    std::string direction;
    float initSpeed = 2.0f;
    float duration = 3.5f;
    std::string fishName = "nemo";
    int price = 0;
    FishCategory fishCategory = FishCategory::REGULAR;
    Engine::Ref<BaitScript> baitScript;
    Engine::SpriteRenderer* spriteR = nullptr;
    Engine::Rigidbody2D* rigidbodyComponent = nullptr;
    Engine::Ref<MoveScript> moveScp;
    int randomDirection = 0;
    float randomScale = kScale;

    // Speed class, first facing and size, from fishCategory and randomDirection.
    void SetRandomProperty();
    // Swims one leg towards `direct` ("left", "right", "up" or "down") at `speed` units per second.
    Engine::Routine MoveObject(std::string direct, float speed);
    // Swims back and forth, a leg each way, while the fish is not hooked. Started by the start-up.
    Engine::Routine Patrol();
    // A quarter turn by the facing, for animations that stand a fish on its head; crabs stay upright.
    void setUpward();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine StartUp();
    void MirrorX();
    void MirrorY();
};
