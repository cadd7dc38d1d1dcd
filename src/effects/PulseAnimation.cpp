#include "effects/PulseAnimation.h"

#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"

using namespace Engine;

namespace {
constexpr float kMostStartDelay = 0.3f;
constexpr float kFirstPulse = 1.0f;
}  // namespace

void PulseAnimation::Start() {
    rectTransform = GetComponent<UI::Rect>();
    pulse_ = Tweens::Scale(transform(), {maxScale, maxScale, maxScale}, minScale)
                 .SetLoops(-1, LoopType::PingPong)
                 .SetDelay(Random::effectValue() * kMostStartDelay);
}

void PulseAnimation2::Start() {
    rectTransform = GetComponent<UI::Rect>();
    InvokeRepeating("StartPulse", kFirstPulse, delay + kFirstPulse, [this] { StartPulse(); });
}

void PulseAnimation2::StartPulse() {
    if (!enabled()) return;
    if (onlyWhileInteractable && !onlyWhileInteractable->interactable()) return;
    // A pulse still under way (a rate shorter than a pulse) finishes first, so the element never
    // creeps up from a scale it did not rest at.
    if (pulse_.IsActive()) return;
    ++pulses_;
    pulse_ = Tweens::Scale(transform(), {maxScale, maxScale, maxScale}, time).SetLoops(2, LoopType::PingPong);
}
