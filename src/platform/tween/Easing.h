#pragma once

namespace Engine {

// The standard easing curves: each maps progress 0..1 to eased progress, 0 → 0 and 1 → 1.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace Engine
