#pragma once

#include <memory>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
namespace UI {
class Button;
class Rect;
}  // namespace UI
}  // namespace Engine

// Answers a tap on an upgrade the coins do not cover: the button cannot be pressed, so the tap
// would otherwise do nothing at all; it shakes sideways for a moment with a soft sound instead.
// On the button's own object.
class RefusedTap : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::UI::Button* button = nullptr;
    std::shared_ptr<Engine::AudioClip> clip;  // optional
    float duration = 0.35f;                  // s of the shake
    float amplitude = 18.0f;                 // reference pixels at its start, dying down
    float frequency = 14.0f;                 // swings per second

    // Whether the button is shaking now, and how often it was refused.
    bool shaking() const { return shakeLeft_ > 0.0f; }
    int refusals() const { return refusals_; }

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Update() override;
    void OnDisable() override;

private:
    void Refuse();
    void Settle();
    Engine::UI::Rect* rect_ = nullptr;
    Engine::Vec2 rest_{};
    float shakeLeft_ = 0.0f;
    int refusals_ = 0;
};
