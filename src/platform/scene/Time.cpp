/*
 * Moves the game clocks once per frame in BeginFrame, while each physics step only swaps the
 * visible delta and then restores it.
 */
#include "platform/scene/Time.h"

namespace Engine {

void Time::Reset() {
    deltaTime_ = frameDeltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = 0.0;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Time::BeginFrame(double unscaledDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    frameDeltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
    deltaTime_ = frameDeltaTime_;
    unscaledTime_ += unscaledDelta;
    time_ += unscaledDelta * timeScale_;
}

// Leaves time_ alone: BeginFrame has already added the whole frame.
void Time::BeginFixedStep() {
    inFixedStep_ = true;
    deltaTime_ = kFixedDeltaTime;
}

void Time::EndFixedStep() {
    inFixedStep_ = false;
    deltaTime_ = frameDeltaTime_;
}

}  // namespace Engine
