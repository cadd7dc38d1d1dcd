#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Tuning.h"
#include "cycle/ICastBar.h"
#include "fish/IReelLine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace Engine
class BaitScript;
class MoveScript;
class Skies;

// The casting bar: swings like a pendulum while the cycle is idle; a tap stops it, grades the
// angle into a depth bonus and starts the cast. It also owns the cycle's ambient sounds.
class RotatingBar : public Engine::Component, public IReelLine, public ICastBar, public Engine::Wiring::Linked {
public:
    float speed = Tuning::Cast::kSwingSpeed;           // angular frequency of the swing, radians per second
    float maxRotation = Tuning::Cast::kSwingAmplitude; // swing amplitude, degrees
    bool rotate = true;

    // The interface a cast hides and shows again, the rig and the sounds, handed over by the builder.
    Engine::GameObject* lengthButton = nullptr;
    Engine::GameObject* strengthButton = nullptr;
    Engine::GameObject* earningsButton = nullptr;
    Engine::GameObject* btnOptions = nullptr;
    Engine::GameObject* btnTrophy = nullptr;
    Engine::GameObject* panelPromo = nullptr;  // optional: the promotion panel
    Engine::GameObject* textBar = nullptr;
    std::function<void()> onResultShown;  // optional: called each time a cast's result is shown
    Engine::GameObject* ui = nullptr;
    Engine::GameObject* money = nullptr;
    MoveScript* moveScript = nullptr;  // the hook controller, on `hook`
    Engine::GameObject* hook = nullptr;
    BaitScript* baitscr = nullptr;     // the bait, whose joint counter a cast resets
    Skies* sky = nullptr;
    Engine::AudioSource* source = nullptr;       // river
    Engine::AudioSource* sourceUnder = nullptr;  // underwater
    Engine::AudioSource* sourceLine = nullptr;   // reel line
    Engine::AudioSource* sourceSplash = nullptr;
    std::string keyGood = "GOOD";
    std::string keyPerfect = "PERFECT";
    std::string keyMiss = "MISS";
    // A stop outside the graded arc: a short "MISS" and this soft sound (optional).
    std::shared_ptr<Engine::AudioClip> clipMiss;
    // The "tap to cast" hint: it belongs to the swing, so the throw hides it (optional).
    Engine::GameObject* castHint = nullptr;
    bool isStartLine = false;

    // Bound to the tap control of the idle screen. Does nothing while the bar stands still.
    void onStopRotating();
    bool IsSwinging() const override { return rotate; }
    void StartLineSound(bool isDelay) override;
    void StopLineSound() override;
    void StartUnderSound();
    void StopUnderSound();
    void StopRiver();
    void StartRiver() override;
    Engine::Routine waiter();
    void playThrowingAnimation() {}

    // The bar's angle read as −90…+90 degrees, the way the grading sees it.
    float ReadAngle() const;

    void DeclareLinks(Engine::Wiring& wiring) const override;

    void Update() override;

private:
    Engine::Routine StopSound();
};
