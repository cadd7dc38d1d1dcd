#include "economy/SmoothInt64Changer.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/Time.h"

void SmoothInt64Changer::Init(int64_t value) {
    curValue = value;
    newValue = value;
}

void SmoothInt64Changer::SetNewValue(int64_t value) { newValue = value; }

bool SmoothInt64Changer::UpdateValue() { return UpdateValue(Engine::Time::deltaTime()); }

bool SmoothInt64Changer::UpdateValue(float deltaTime) {
    if (curValue == newValue) return false;
    // The gap is taken unsigned, so that no pair of 64-bit amounts overflows it, and a step never
    // goes past the target: the shown value stays between the old one and the target.
    const bool up = newValue > curValue;
    const uint64_t gap = up ? static_cast<uint64_t>(newValue) - static_cast<uint64_t>(curValue)
                            : static_cast<uint64_t>(curValue) - static_cast<uint64_t>(newValue);
    const float d = static_cast<float>(gap);
    const float step = std::max(deltaTime * d * 3.0f, 1.0f);
    const uint64_t move = step >= d ? gap : std::min(static_cast<uint64_t>(step), gap);
    curValue = static_cast<int64_t>(up ? static_cast<uint64_t>(curValue) + move : static_cast<uint64_t>(curValue) - move);
    if (gap - move < 2) curValue = newValue;
    return true;
}
