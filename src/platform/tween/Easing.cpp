/*
 * Turns linear progress into eased progress with one closed formula per curve. Evaluate clamps its
 * input and holds no state, so a caller may sample any progress in any order.
 */
#include "platform/tween/Easing.h"

#include <cmath>

#include "platform/base/Math.h"

namespace Engine {
namespace {

// Sets how far the Back curves swing past their ends: InBack at 0.5 gives 2.70158 * 0.125 -
// 1.70158 * 0.25, about -0.088.
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    auto arc = [](float u, float top) { return n * u * u + top; };
    // Since n equals d * d, each arc meets the next at exactly 1: at t = 1/d the first gives 1 and
    // the second 0.25 + 0.75. The last also reaches 1 at t = 1.
    if (t < 1.0f / d) return arc(t, 0.0f);
    if (t < 2.0f / d) return arc(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
    return arc(t - 2.625f / d, 0.984375f);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) * 0.5f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) * 0.5f;
        }
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

}  // namespace Engine
