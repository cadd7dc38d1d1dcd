#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// One local notification as the game asks for it. Resource names (icons, sound) name files that
// ship with the game: icons under assets/notifications/ as NAME.svg, sounds as sounds/NAME.wav; an
// empty name, or a name with no such file, means none.
struct LocalNotification {
    int id = 0;                      // a later notification with the same id replaces it
    int64_t delayMs = 0;             // from scheduling to the first showing
    int64_t repeatMs = 0;            // then again every so often; 0: once
    std::string title;
    std::string message;
    uint8_t accent[4] = {255, 255, 255, 255};  // R, G, B, A
    std::string smallIcon = "notify_icon_small";
    std::string largeIcon;           // "" : none
    std::string sound;               // "" : none of its own
    std::string channel = "default";
    bool withSound = true;
    bool withVibration = true;
    bool withLights = true;
};

}  // namespace Engine
