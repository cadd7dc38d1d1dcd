/*
 * Holds process-wide device settings in file-local variables; the static setters overwrite them as
 * given and the getters return the latest value.
 */
#include "platform/Device.h"

namespace Engine {
namespace {
bool g_development = REELDEEP_DEV_DEFAULT != 0;
// Starts true, so a windowed run must call SetHeadless(false) before AudioDevice will open a sound
// card.
bool g_headless = true;
int g_width = 540;
int g_height = 960;
}  // namespace

bool Device::isDevelopmentBuild() { return g_development; }
void Device::SetDevelopmentBuild(bool development) { g_development = development; }
bool Device::isHeadless() { return g_headless; }
void Device::SetHeadless(bool headless) { g_headless = headless; }
int Device::screenWidth() { return g_width; }
int Device::screenHeight() { return g_height; }
void Device::SetScreenSize(int width, int height) {
    g_width = width;
    g_height = height;
}

}  // namespace Engine
