#pragma once

#include <cstdint>

// Moves a shown amount towards a target a little every frame: each frame closes 3 × frame time of
// the remaining gap (at least one coin), so large changes roll quickly and small ones tick.
class SmoothInt64Changer {
public:
    void Init(int64_t newValue);
    void SetNewValue(int64_t newValue);
    int64_t CurValue() const { return curValue; }
    int64_t NewValue() const { return newValue; }
    // One step with the current frame time; false when the value had already arrived.
    bool UpdateValue();
    // The same step with an explicit frame time.
    bool UpdateValue(float deltaTime);

private:
    int64_t curValue = 0;
    int64_t newValue = 0;
};
