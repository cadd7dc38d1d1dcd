// Runs 300 frames of the fish benchmark's main scene, or of its bare Box2D copy, with nothing else
// timed, for counting instructions: scripts/bench-instructions runs it under callgrind, which counts
// the instructions of the frames alone and gives the same count on any machine, however busy.
//
//   fish_frames FISH engine|bare      (FISH 0: the shipped counts)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BareWorld.h"
#include "FishScene.h"
#include "platform/base/Log.h"

namespace {

constexpr int kFrames = 300;

// Named and kept out of line so that callgrind can count them alone (--toggle-collect).
__attribute__((noinline)) void EngineFrames(FishScene& scene) {
    for (int i = 0; i < kFrames; ++i) scene.Frame();
}
__attribute__((noinline)) void BareFrames(BareWorld& bare) {
    for (int i = 0; i < kFrames; ++i) bare.Frame();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "engine") != 0 && std::strcmp(argv[2], "bare") != 0)) {
        std::fprintf(stderr, "usage: %s FISH engine|bare\n", argv[0]);
        return 2;
    }
    Engine::Log::SetMuted(true);
    FishScene scene(std::atoi(argv[1]));
    if (std::strcmp(argv[2], "bare") == 0) {
        BareWorld bare(scene.world());
        BareFrames(bare);
    } else {
        EngineFrames(scene);
    }
    std::printf("%zu fish, %d frames\n", scene.fish(), kFrames);
    return 0;
}
