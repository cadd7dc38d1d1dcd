#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/UIEventSystem.h"

// A tutorial overlay that goes at the first touch: a pointer going down on its element (or on
// anything under it that takes taps) switches its object off. The press itself goes on to what lies
// under it, so the first tap also does what the tutorial points at.
class FirstTutor : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    void OnPointerDown() override;
};
