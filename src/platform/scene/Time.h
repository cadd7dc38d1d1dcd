#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

// The game clocks. The frame loop advances them; game code only reads them (and sets the time scale).
class Time {
public:
    using WallClock = std::chrono::system_clock;

    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled seconds of the current frame (0 while the time scale is 0).
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Seconds of one physics step; inside physics-step handlers deltaTime() returns it too.
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    // Scaled seconds since the game started.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    // The wall clock: the system clock shifted by an offset that a run or a test can set.
    static WallClock::time_point Now() { return (frozen_ ? frozenAt_ : WallClock::now()) + wallOffset_; }
    static void SetWallClockOffset(std::chrono::seconds offset) { wallOffset_ = offset; }
    static std::chrono::seconds WallClockOffset() { return std::chrono::duration_cast<std::chrono::seconds>(wallOffset_); }
    // Tests pin the wall clock to an instant; Unfreeze returns to the system clock.
    static void FreezeWallClock(WallClock::time_point at) { frozen_ = true; frozenAt_ = at; }
    static void UnfreezeWallClock() { frozen_ = false; }

    // Used by the frame loop only.
    static void Reset();
    static void BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float frameDeltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline WallClock::duration wallOffset_{};
    static inline bool frozen_ = false;
    static inline WallClock::time_point frozenAt_{};
};

}  // namespace Engine
