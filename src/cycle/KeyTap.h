#pragma once

#include "platform/Component.h"

// On a button: Space or Enter presses it, as a tap would, while it is shown and interactable.
// The desktop stand-in for tapping the screen.
class KeyTap : public Engine::Component {
public:
    void Update() override;
};
