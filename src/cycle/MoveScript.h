#pragma once

#include <string>

#include "fish/IHook.h"
#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Engine {
class Animator;
class GameObject;
class LineRenderer;
class TextLabel;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
class BaitScript;
class FishZoneActivator;
class IHookPayout;
class RotatingBar;

// The controller of one fishing cycle, on the hook: sinks it to the target depth, pauses, reels it
// back up while the bait collects fish, shakes the catch loose at the surface, resets the rig and
// hands over to the payout.
class MoveScript : public Engine::Component, public IHook {
public:
    static inline MoveScript* instance = nullptr;

    std::string HOOK_STATE = "idle";
    int lineLength = 0;            // metres, the line-length upgrade's value
    float depth = 0.0f;            // target y, negative: −lineLength − the cast bonus
    float speed = 15.0f;           // sinking speed, m/s
    float initialSpeed = 15.0f;
    float caughtspeed = 1.5f;      // rising speed, m/s; the scene sets the starting value
    float initialCaught = 1.5f;
    float currentHookDepth = 0.0f;
    float tempHookDistanceToTarget = 0.0f;
    bool isSlowDownHook = false;
    float timer = 0.0f;
    bool timeOut = false;
    bool slowingDown = true;
    bool alreadyWait = false;
    bool isStartLine = true;
    bool showDepth = true;
    bool isStarting = false;
    bool isStartingZero = false;

    // Partners and parts of the rig, handed over by the builder.
    Engine::GameObject* bait = nullptr;
    BaitScript* baitScript = nullptr;
    Engine::TextLabel* baitDepthText = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::LineRenderer* linerend = nullptr;
    RotatingBar* rotatingBar = nullptr;
    Engine::GameObject* character = nullptr;
    Engine::GameObject* fishZone = nullptr;  // the zones' container, stretched for long lines
    FishZoneActivator* zones = nullptr;      // switches on the zones a cast bonus reaches
    Engine::Transform* bubbles = nullptr;
    Engine::GameObject* CatchedBar = nullptr;  // the catch counter: fishImage and numberText
    Engine::UI::Image* fishImage = nullptr;
    Engine::UI::Text* numberText = nullptr;
    // What takes the catch at the surface (the payout, above the cycle).
    IHookPayout* payout = nullptr;

    // Game start, with the line length of the saved level.
    void Init(int length);
    // A new line length (a length upgrade).
    void updateLength(int length);
    void addLengthByRotatingBar(int length);
    float GetThrowDepth() const override { return depth; }
    void SetDownBubble();
    void SetUpBubble();
    void slowDownHook();

    Engine::Routine waitBeforeUp();
    Engine::Routine FadeTextToFullAlpha(float t, Engine::TextLabel* label);
    Engine::Routine FadeTextToZeroAlpha(float t, Engine::TextLabel* label);
    Engine::Routine FadeObjectToFullAlpha(float t);
    Engine::Routine FadeObjectToZeroAlpha(float t);

    // A new throw may start: the hook is idle, its last catch is paid and the bar swings.
    bool ReadyToThrow() const;

    bool IsCatching() const override { return HOOK_STATE == "caughting"; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Stretches the zone container for a target deeper than its layout.
    void StretchZones();
    void Rise();
    void EndCycle();
    void PlaceCatch(float yOffset, bool pull);
    void SetCatchBarAlpha(float alpha);
    float CatchBarAlpha() const;
};
