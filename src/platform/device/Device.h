#pragma once

#include <string>

#include "platform/base/Math.h"

namespace Engine {

// Facts about the machine the game runs on, and the few things it can ask of it.
class Device {
public:
    // The development-build flag: the build type decides the default, --dev turns it on.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    // The game's version ("0.1.0"), set in one place: the build's project version.
    static const char* version();

    // True when the game runs without a window (tests, bots, benchmarks).
    static bool isHeadless();
    static void SetHeadless(bool headless);

    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);

    // The phone's standard short vibration. Every call is counted; a desktop window has no motor,
    // so it shakes the drawn view for a moment instead (ShakeOffset), and a headless run only counts.
    static void Vibrate();
    static int vibrationCount();
    // World units the renderer pushes the view by at this instant; zero headless and once a shake
    // has died down (0.15 s of unscaled time). Input conversions ignore it: a tap stays where it was.
    static Vec2 ShakeOffset();
};

}  // namespace Engine
