/*
 * Builds a game from options, drives it frame by frame and takes it down in a fixed order. Run
 * repeats Frame, which pumps the backend, settles whether to quit or pause, advances the clock,
 * feeds scripted input and then steps the scene. The clock, input, preferences and current scene
 * are process-wide, so the constructor resets or sets them and Shutdown lets go of what it holds.
 */
#include "platform/runtime/Runtime.h"

#include <signal.h>

#include <algorithm>
#include <string>
#include <stdexcept>

#include "platform/audio/AudioDevice.h"
#include "platform/device/Device.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/base/Random.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/scene/Time.h"
#include "platform/network/Downloads.h"
#include "platform/runtime/QuitSignals.h"

namespace Engine {
namespace {
constexpr const char* kWindowAwayHold = "window away";
}  // namespace

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    // These are shared by the process, so a runtime made after another starts from fresh clocks,
    // holds and input.
    Time::Reset();
    PauseArbiter::Reset();
    Input::Reset();
    Random::InitState(options.seed);
    Device::SetHeadless(options.headless);
    if (options.headless) {
        backend_ = MakeHeadlessBackend(options.width, options.height, options.frameTime);
    } else {
        backend_ = MakeWindowBackend(options.width, options.height, "Reel Deep", options.windowPlacementFile);
        // A throw here skips the destructor, so Shutdown does not run; neither the scene nor
        // `current_` has been set yet.
        if (!backend_) throw std::runtime_error("no window could be opened (is a display available? try --headless)");
    }
    Device::SetScreenSize(backend_->width(), backend_->height());
    if (!options.dataDir.empty()) Preferences::Open(options.dataDir);
    scene_ = std::make_unique<Scene>();
    Scene::SetCurrent(scene_.get());
    current_ = this;
}

Runtime::~Runtime() { Shutdown(); }

void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Quit handlers run first, while preferences, scene and backend are all still there to use.
    scene_->ApplicationQuit();
    // Callbacks of downloads still under way would reach into the scene that is about to go.
    Downloads::CancelAll();
    // Quitting normally saves; Close waits until the writer has put everything on disk.
    if (Preferences::IsOpen()) Preferences::Close();
    // Kept only to compare addresses after the scene is gone: if another runtime has since made
    // its own scene current, that one stays.
    const Scene* mine = scene_.get();
    scene_.reset();
    if (Scene::Current() == mine) Scene::SetCurrent(nullptr);
    if (current_ == this) current_ = nullptr;
    // Audio goes before the backend, whose destructor calls SDL_Quit only once no SDL subsystem is
    // left running.
    AudioDevice::Shutdown();
    backend_.reset();
}

void Runtime::QueueInput(const ScriptedInput& event) { QueueInput(std::vector<ScriptedInput>{event}); }

void Runtime::QueueInput(const std::vector<ScriptedInput>& events) {
    // Events already fed are dropped first, so sorting cannot bring them back: with 3 of 5 fed, 2
    // new ones leave 4 to come.
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(scriptNext_));
    scriptNext_ = 0;
    script_.insert(script_.end(), events.begin(), events.end());
    // Stable, so events with equal times keep the order they were queued in, such as a press
    // before its release.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.time < b.time; });
}

void Runtime::FeedScriptedInput() {
    // The small allowance keeps rounding in the summed clock from putting an event off by a frame.
    const double now = Time::unscaledTime() + 1e-9;
    while (scriptNext_ < script_.size() && script_[scriptNext_].time <= now) {
        const ScriptedInput& e = script_[scriptNext_++];
        switch (e.kind) {
            case ScriptedInput::Kind::PointerDown: Input::PointerDown(e.pointerId, e.position); break;
            case ScriptedInput::Kind::PointerMove: Input::PointerMove(e.pointerId, e.position); break;
            case ScriptedInput::Kind::PointerUp: Input::PointerUp(e.pointerId, e.position); break;
            case ScriptedInput::Kind::KeyDown: Input::KeyDown(e.key); break;
            case ScriptedInput::Kind::KeyUp: Input::KeyUp(e.key); break;
            case ScriptedInput::Kind::Wheel: Input::MouseWheel(e.notches, e.position); break;
        }
    }
}

bool Runtime::Frame() {
    if (quitRequested_ || shutDown_) return false;
    Scene::SetCurrent(scene_.get());
    current_ = this;
    if (!backend_->PumpEvents()) {
        quitRequested_ = true;
        return false;
    }
    // Checked before the hidden test, so a signal also ends a game whose window is minimised.
    if (const int signal = QuitSignals::Received()) {
        Log::Info(std::string("quitting on ") + (signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"));
        quitRequested_ = true;
        return false;
    }
    // Returns before `framesRun_` is counted, so time away uses up none of Run's limit.
    if (backend_->hidden()) {
        Pause();
        backend_->WaitForEvents(0.05);
        return true;
    }
    Resume();
    Device::SetScreenSize(backend_->width(), backend_->height());

    Time::BeginFrame(backend_->NextFrameDelta());
    // Comes after the clock has moved, so events due this frame are found, and before
    // Input::BeginFrame, as the backend's own events do.
    FeedScriptedInput();
    Input::BeginFrame();

    Scene& scene = *scene_;
    scene.RunStarts();
    physicsAccumulator_ += Time::deltaTime();
    int steps = 0;
    // With the default limit of 4, an accumulator holding 6 steps' worth runs 4, and the 2 left
    // over are then cut to 1 for the next frame.
    while (physicsAccumulator_ + 1e-9 >= Time::kFixedDeltaTime && steps < options_.maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        Time::BeginFixedStep();
        scene.RunPhysicsStep(Time::kFixedDeltaTime);
        Time::EndFixedStep();
    }
    // After a long hitch the rest is dropped rather than caught up later.
    if (steps == options_.maxPhysicsStepsPerFrame) physicsAccumulator_ = std::min<double>(physicsAccumulator_, Time::kFixedDeltaTime);

    scene.RunUpdate();
    // A window's frame already takes real time; a headless frame waits for the network a little,
    // so that a server's answer arrives after about as many frames as it took seconds.
    Downloads::Poll(options_.headless ? options_.frameTime : 0.0);
    Preferences::RunCommitCallbacks();
    scene.RunRoutines();
    scene.RunLateUpdate();
    scene.RunAfterLateUpdate();
    if (backend_->draws()) backend_->Present(scene);
    scene.EndFrame();
    ++framesRun_;
    // A quit requested by a handler during the frame still lets that frame finish, draw and count.
    return !quitRequested_;
}

void Runtime::Pause() {
    // Frame calls this on each hidden pass; the flag makes one hold per absence, matched by one
    // release in Resume.
    if (paused_) return;
    paused_ = true;
    PauseArbiter::Hold(kWindowAwayHold);
    AudioDevice::SetPaused(true);
    Log::Info("window away: the game is paused");
}

void Runtime::Resume() {
    if (!paused_) return;
    paused_ = false;
    PauseArbiter::Release(kWindowAwayHold);
    AudioDevice::SetPaused(false);
    Log::Info("window back: the game goes on");
}

void Runtime::Run(int64_t maxFrames) {
    // Counts frames over the runtime's whole life, not per call: after 100 frames, Run(100)
    // returns at once.
    while (maxFrames < 0 || framesRun_ < maxFrames) {
        if (!Frame()) break;
    }
}

bool Runtime::Screenshot(const std::filesystem::path& file) { return backend_->Screenshot(*scene_, file); }

}  // namespace Engine
