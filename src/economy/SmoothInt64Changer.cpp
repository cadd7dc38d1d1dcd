#include "economy/SmoothInt64Changer.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

void SmoothInt64Changer::Init(int64_t value) {
    curValue = value;
    newValue = value;
}

void SmoothInt64Changer::SetNewValue(int64_t value) { newValue = value; }

bool SmoothInt64Changer::UpdateValue() { return UpdateValue(Engine::Time::deltaTime()); }

bool SmoothInt64Changer::UpdateValue(float deltaTime) {
    if (curValue == newValue) return false;
    const float d = static_cast<float>(newValue - curValue);
    const float sign = d >= 0.0f ? 1.0f : -1.0f;
    const float step = sign * std::max(deltaTime * std::fabs(d) * 3.0f, 1.0f);
    curValue += static_cast<int64_t>(step);
    if (std::fabs(static_cast<float>(curValue - newValue)) < 2.0f) curValue = newValue;
    return true;
}
