#pragma once

#include "platform/scene/Component.h"

namespace OruUnified {

// A "please wait" of dots: each child of its object swells and shrinks in turn, a wave running
// left to right, on unscaled time so that it keeps moving while the game is paused.
class LoadingIndicator : public Engine::Component {
public:
    float wavesPerSecond = 1.2f;
    float smallest = 0.45f;  // a dot's scale between its pulses

    void Update() override;
};

}  // namespace OruUnified
