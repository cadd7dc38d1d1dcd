#pragma once

#include <filesystem>
#include <memory>

#include "platform/runtime/Runtime.h"

// A headless game for tests: the real frame loop at a fixed 60 frames per second, a fixed seed and,
// when asked, a save folder of its own that is removed afterwards.
class HeadlessGame {
public:
    struct Options {
        bool withSaveFolder = false;
        // A save folder that someone else owns: used as it is and left behind.
        std::filesystem::path keptSaveFolder;
        uint64_t seed = 42;
        double frameTime = 1.0 / 60.0;
    };

    HeadlessGame() : HeadlessGame(Options{}) {}
    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();

    Engine::Runtime& runtime() { return *runtime_; }
    Engine::Scene& scene() { return runtime_->scene(); }
    const std::filesystem::path& saveFolder() const { return saveFolder_; }

    void Frames(int count);
    // Runs frames until `seconds` of unscaled time have passed.
    void Seconds(double seconds);

    // Ends the current run (as quitting does) and starts a new one on the same save folder.
    void Restart();

private:
    void Start();

    Options options_;
    std::filesystem::path saveFolder_;
    std::unique_ptr<Engine::Runtime> runtime_;
};
