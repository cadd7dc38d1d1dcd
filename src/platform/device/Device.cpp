#include "platform/device/Device.h"

#include <cmath>

#include "platform/scene/Time.h"

namespace Engine {
namespace {
bool g_development = REELDEEP_DEV_DEFAULT != 0;
bool g_headless = true;
int g_width = 540;
int g_height = 960;
int g_vibrations = 0;
double g_shakeEnd = -1.0;

constexpr double kShakeSeconds = 0.15;
constexpr float kShakeAmplitude = 0.06f;  // metres: a few pixels on any window size
constexpr float kShakeRate = 95.0f;       // radians per second
}  // namespace

const char* Device::version() { return REELDEEP_VERSION; }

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

void Device::Vibrate() {
    ++g_vibrations;
    if (!g_headless) g_shakeEnd = Time::unscaledTime() + kShakeSeconds;
}

int Device::vibrationCount() { return g_vibrations; }

Vec2 Device::ShakeOffset() {
    if (g_headless) return {};
    const double now = Time::unscaledTime();
    const double left = g_shakeEnd - now;
    if (left <= 0.0) return {};
    // Dies away linearly, and x and y out of step, so it reads as a buzz rather than a slide.
    const float fade = static_cast<float>(left / kShakeSeconds) * kShakeAmplitude;
    const float phase = static_cast<float>(now) * kShakeRate;
    return {fade * std::sin(phase), fade * std::cos(phase * 1.3f)};
}

}  // namespace Engine
