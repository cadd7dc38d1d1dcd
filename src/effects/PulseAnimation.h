#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Transform;
namespace UI {
class Button;
class Rect;
}  // namespace UI
}  // namespace Engine

// A button or badge that breathes: from its own scale up to maxScale and back, without end, each
// leg lasting `minScale` seconds (the name is kept from the scenes that set it; it is a duration,
// not a scale). It starts after a random delay of up to 0.3 s, so that pulses side by side do not
// beat together.
class PulseAnimation : public Engine::Component {
public:
    float maxScale = 1.2f;
    float minScale = 0.7f;  // seconds per leg
    Engine::UI::Rect* rectTransform = nullptr;  // the element's rectangle, taken at start

    void Start() override;

private:
    Engine::Tween pulse_;
};

// A button that pulses now and then: StartPulse runs first 1 s after start and then every
// `delay` + 1 s, scaling up to maxScale and back once, `time` seconds each way. With
// onlyWhileInteractable set, a pulse is skipped while that button cannot be pressed (an upgrade
// the player cannot afford stays still), and a disabled component does not pulse.
class PulseAnimation2 : public Engine::Component {
public:
    float maxScale = 1.2f;
    float time = 0.5f;   // seconds per leg
    float delay = 1.0f;  // seconds of rest between pulses, beyond the 1 s of the schedule
    Engine::UI::Rect* rectTransform = nullptr;  // taken at start
    const Engine::UI::Button* onlyWhileInteractable = nullptr;  // optional

    void Start() override;
    void StartPulse();
    // Pulses begun so far.
    int pulses() const { return pulses_; }

private:
    Engine::Tween pulse_;
    int pulses_ = 0;
};
