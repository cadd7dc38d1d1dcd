#pragma once

#include <string>

#include "fish/IReelLine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine
class BaitScript;
class MoveScript;
class Skies;

// The casting bar: swings like a pendulum while the cycle is idle; a tap stops it, grades the
// angle into a depth bonus and starts the cast. It also owns the cycle's ambient sounds.
class RotatingBar : public Engine::Component, public IReelLine {
public:
    float speed = 2.0f;         // angular frequency of the swing, radians per second of game time
    float maxRotation = 90.0f;  // swing amplitude, degrees
    bool rotate = true;

    Engine::GameObject* lengthButton = nullptr;
    Engine::GameObject* strengthButton = nullptr;
    Engine::GameObject* earningsButton = nullptr;
    Engine::GameObject* btnOptions = nullptr;
    Engine::GameObject* btnTrophy = nullptr;
    Engine::GameObject* panelPromo = nullptr;
    Engine::GameObject* textBar = nullptr;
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
    bool isStartLine = false;

    // Bound to the tap control of the idle screen. Does nothing while the bar stands still.
    void onStopRotating();
    void StartLineSound(bool isDelay) override;
    void StopLineSound();
    void StartUnderSound();
    void StopUnderSound();
    void StopRiver();
    void StartRiver();
    Engine::Routine waiter();
    void playThrowingAnimation() {}

    // The bar's angle read as −90…+90 degrees, the way the grading sees it.
    float ReadAngle() const;

    void Update() override;

private:
    Engine::Routine StopSound();
};
