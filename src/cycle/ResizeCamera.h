#pragma once

#include "platform/scene/Component.h"

// Fits the orthographic camera to the screen's shape once, when it starts.
class ResizeCamera : public Engine::Component {
public:
    // Half the visible height for a screen of this width / height.
    static float OrthographicSizeFor(float aspect);
    void Start() override;
};
