#pragma once

#include <string>

namespace Engine {

// Facts about the machine the game runs on, and the few things it can ask of it.
class Device {
public:
    // The development-build flag: the build type decides the default, --dev turns it on.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    // True when the game runs without a window (tests, bots, benchmarks).
    static bool isHeadless();
    static void SetHeadless(bool headless);

    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
};

}  // namespace Engine
