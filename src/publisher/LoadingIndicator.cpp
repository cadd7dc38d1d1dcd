/*
 * Turns unscaled time into a sine phase each frame and sets every child's scale from it.
 */
#include "publisher/LoadingIndicator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace OruUnified {

void LoadingIndicator::Update() {
    const auto& dots = transform().children();
    const double phase = Engine::Time::unscaledTime() * wavesPerSecond * 2.0 * std::numbers::pi;
    for (size_t i = 0; i < dots.size(); ++i) {
        // Each dot trails the previous one by 0.9 radians. Negative sines become 0, so a dot rests
        // at `smallest` for half of each cycle.
        const double wave = std::max(0.0, std::sin(phase - 0.9 * static_cast<double>(i)));
        const float scale = smallest + (1.0f - smallest) * static_cast<float>(wave);
        dots[i]->SetLocalScale({scale, scale, 1.0f});
    }
}

}  // namespace OruUnified
