#pragma once

#include <string>

#include "fish/IHook.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Wiring.h"

namespace Engine {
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
class ICastBar;

// The controller of one fishing cycle, on the hook. It owns the hook state and moves it (see
// docs/architecture.md): "throwing" sinks the hook to the target depth in the physics steps,
// "caughting" pauses at the bottom and reels it up in the frames while the bait collects fish, and
// at the surface the catch is shaken loose, the rig reset and the payout told that the hook has
// surfaced. The casting bar (or the angler) starts a throw.
class MoveScript : public Engine::Component, public IHook, public Engine::Wiring::Linked {
public:
    static inline MoveScript* instance = nullptr;

    std::string HOOK_STATE = "idle";  // "idle", "throwing" or "caughting"

    // The cycle's motion.
    int lineLength = 0;                 // metres, the line-length upgrade's value
    float depth = 0.0f;                 // target y, negative: −lineLength − the cast bonus
    float speed = 15.0f;                // sinking speed, m/s
    float initialSpeed = 15.0f;
    float caughtspeed = 1.5f;           // rising speed, m/s; the scene sets the starting value
    float initialCaught = 1.5f;
    float currentHookDepth = 0.0f;      // the hook's y, every frame
    float tempHookDistanceToTarget = 0.0f;

    // Where the cycle stands.
    bool isSlowDownHook = false;  // the descent's brake is armed
    float timer = 0.0f;           // seconds at the bottom
    bool timeOut = false;         // the bottom pause is over
    bool slowingDown = true;      // a full hook still brakes to a stop before the final pull
    bool alreadyWait = false;     // the full hook's stop and wait are done
    bool isStartLine = true;      // the first frame of "caughting" is still to come
    bool showDepth = true;        // the depth label may still fade in this cycle
    bool isStarting = false;      // the catch counter is fading in
    bool isStartingZero = false;  // the catch counter is fading out

    // Partners and parts of the rig, handed over by the builder.
    Engine::GameObject* bait = nullptr;
    BaitScript* baitScript = nullptr;
    Engine::TextLabel* baitDepthText = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::LineRenderer* linerend = nullptr;
    ICastBar* rotatingBar = nullptr;
    Engine::GameObject* character = nullptr;  // the angler, whose animator plays the catch
    Engine::GameObject* fishZone = nullptr;   // the zones' container, stretched for long lines
    FishZoneActivator* zones = nullptr;       // switches on the zones a cast bonus reaches
    Engine::Transform* bubbles = nullptr;
    Engine::GameObject* CatchedBar = nullptr;  // the catch counter: fishImage and numberText
    Engine::UI::Image* fishImage = nullptr;
    Engine::UI::Text* numberText = nullptr;
    IHookPayout* payout = nullptr;  // what takes the catch at the surface (the payout, above the cycle)

    // Game start, with the line length of the saved level.
    void Init(int length);
    // A new line length (a length upgrade).
    void updateLength(int length);
    // A cast's bonus: a deeper target, which may switch more zones on.
    void addLengthByRotatingBar(int length);
    void SetDownBubble();
    void SetUpBubble();
    // The descent's brake, by the distance left to the target.
    void slowDownHook();
    Engine::Routine waitBeforeUp();
    // The depth label and the catch counter fade in and out over `t` seconds.
    void FadeTextToFullAlpha(float t, Engine::TextLabel* label);
    void FadeTextToZeroAlpha(float t, Engine::TextLabel* label);
    void FadeObjectToFullAlpha(float t);
    void FadeObjectToZeroAlpha(float t);

    // Hands the catch over at the surface: the payout starts its reveal (CatchPayout::countingFish).
    void countingFish();
    // A new throw may start: the hook is idle, its last catch is paid and the bar swings.
    bool ReadyToThrow() const;

    bool IsCatching() const override { return HOOK_STATE == "caughting"; }
    float GetThrowDepth() const override { return depth; }

    void DeclareLinks(Engine::Wiring& wiring) const override;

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
    void FadeCatchCounter(float to, float t, bool MoveScript::*running);
    long long shownMetres_ = -1;  // the depth the label shows
    bool counterHidden_ = false;  // the counter faded out on the way up this cycle
};
