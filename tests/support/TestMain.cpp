#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/Log.h"
#include "platform/drawing/RasterCache.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; stderr stays quiet unless asked for.
    if (!std::getenv("REELDEEP_TEST_LOG")) Engine::Log::SetMuted(true);
    // Rasterised sprites, log files and window places go to folders of this run, for the games the
    // tests start too, never to the user's own.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / ("reeldeep-test-cache-" + std::to_string(::getpid()));
    const std::filesystem::path state = std::filesystem::temp_directory_path() / ("reeldeep-test-state-" + std::to_string(::getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
    std::filesystem::remove_all(state, ignored);
    return result;
}
