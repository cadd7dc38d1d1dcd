#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; stderr stays quiet unless asked for.
    if (!std::getenv("REELDEEP_TEST_LOG")) Engine::Log::SetMuted(true);
    return RUN_ALL_TESTS();
}
