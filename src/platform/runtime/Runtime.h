#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Backend.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace Engine {

struct RuntimeOptions {
    bool headless = true;
    int width = 540;                  // window or headless frame size in pixels
    int height = 960;
    double frameTime = 1.0 / 60.0;    // headless: seconds each frame stands for
    uint64_t seed = 1;
    std::filesystem::path dataDir;    // empty: preferences stay in memory
    std::filesystem::path windowPlacementFile;  // windowed runs: where the window's place is kept; empty: nowhere
    int maxPhysicsStepsPerFrame = 4;  // so a long hitch does not spiral
};

// One timed input event of a script (tests, bots, --input files).
struct ScriptedInput {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Wheel };
    double time;  // unscaled seconds since start
    Kind kind;
    int pointerId = 0;
    Vec2 position;  // screen pixels, top-left origin
    Key key = Key::Space;
    float notches = 0.0f;  // Wheel: positive turns up
};

// The frame loop: owns the scene and the backend, and runs frames in this order:
// input → physics steps (fixed-step accumulator; each: handlers, world, triggers) → every-frame
// handlers → downloads, then routines and delayed calls → after-frame handlers → tweens → draw →
// deferred destroys.
// While the window is minimised or hidden no frame runs: both clocks stand still, the time scale
// is held at 0 (PauseArbiter) and every sound is held, and all of it goes on where it was when the window is back. A quit
// signal (QuitSignals) ends the loop as closing the window does.
class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();  // quits: OnApplicationQuit, preferences saved, scene destroyed
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return current_; }

    Scene& scene() { return *scene_; }
    Backend& backend() { return *backend_; }
    const RuntimeOptions& options() const { return options_; }

    // Runs one frame, or while the window is away waits a moment for it instead. Returns false once
    // the game should stop (window closed, quit signal or quit requested).
    bool Frame();
    bool paused() const { return paused_; }
    // Runs frames until quit, or until `maxFrames` frames ran (negative: no limit).
    void Run(int64_t maxFrames = -1);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int64_t framesRun() const { return framesRun_; }

    // Replays timed input: each event is fed when the unscaled clock reaches its time.
    void QueueInput(const ScriptedInput& event);
    void QueueInput(const std::vector<ScriptedInput>& events);

    // Draws the current scene into a PNG file.
    bool Screenshot(const std::filesystem::path& file);

private:
    void FeedScriptedInput();
    void Shutdown();
    void Pause();
    void Resume();

    static inline Runtime* current_ = nullptr;

    RuntimeOptions options_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scene> scene_;
    std::vector<ScriptedInput> script_;
    size_t scriptNext_ = 0;
    double physicsAccumulator_ = 0.0;
    int64_t framesRun_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool paused_ = false;
};

}  // namespace Engine
