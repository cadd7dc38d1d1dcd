/*
 * Drives the engine headless and one frame at a time, so that a test decides how much time passes.
 * The save folder is settled once, in the constructor, and each runtime is built on it by Start,
 * so what one run saved is there for the next after Restart.
 */
#include "HeadlessGame.h"

#include <atomic>
#include <cmath>
#include <string>
#include <unistd.h>

#include "platform/scene/Time.h"

namespace {
std::filesystem::path NewTempFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("reeldeep-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

HeadlessGame::HeadlessGame(const Options& options) : options_(options) {
    if (!options_.keptSaveFolder.empty())
        saveFolder_ = options_.keptSaveFolder;
    else if (options_.withSaveFolder)
        saveFolder_ = NewTempFolder();
    Start();
}

HeadlessGame::~HeadlessGame() {
    // The runtime ends first, so that anything it still writes finds the folder in place.
    runtime_.reset();
    if (!saveFolder_.empty() && options_.keptSaveFolder.empty()) std::filesystem::remove_all(saveFolder_);
}

void HeadlessGame::Start() {
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.headless = true;
    runtimeOptions.seed = options_.seed;
    runtimeOptions.frameTime = options_.frameTime;
    runtimeOptions.dataDir = saveFolder_;
    runtime_ = std::make_unique<Engine::Runtime>(runtimeOptions);
}

void HeadlessGame::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Frame();
}

void HeadlessGame::Seconds(double seconds) {
    // The nanosecond absorbs rounding: without it, one second at 1/60 per frame could take a 61st
    // frame.
    const double end = Engine::Time::unscaledTime() + seconds - 1e-9;
    while (Engine::Time::unscaledTime() < end) runtime_->Frame();
}

void HeadlessGame::Restart() {
    runtime_.reset();
    Start();
}
