#pragma once

#include "platform/scene/Component.h"

namespace Engine::UI {
class Button;
}

// The desktop stand-in for tapping the screen. On a panel (or on a lone control such as the cast
// button): while it is shown, Space or Enter press its default button and Escape its close button,
// as a tap would. Only the topmost shown panel takes a key, so a panel whose default button is
// still held back keeps the key from the controls beneath it.
class KeyTap : public Engine::Component {
public:
    // The Button on this object when not set.
    Engine::UI::Button* button = nullptr;
    // Pressed by Escape; a panel without one cannot be closed from the keyboard.
    Engine::UI::Button* closeButton = nullptr;
    // Pressed by the Menu key (a controller's Start) while this is the topmost shown panel: the
    // settings button on the idle screen, the settings panel's close button on that panel.
    Engine::UI::Button* menuButton = nullptr;
    // Higher layers are on top: the cast control 0, panels above it.
    int layer = 0;

    void Update() override;

private:
    Engine::UI::Button* defaultButton() const;
};
