#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/storage/Assets.h"

// What every fuzz target defines: libFuzzer calls it with each input it makes up, and the corpus
// replay (ReplayMain.cpp) with each file of a corpus. It must not crash, hang or leak, whatever the
// bytes are; anything it finds is a fault of the game.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A shipped file of the assets folder, read once.
inline std::string Shipped(const char* relative) {
    std::string text;
    Engine::Assets::ReadText(relative, text);
    return text;
}

// A path of this process in the temporary folder, so that parallel runs do not meet.
inline std::filesystem::path TemporaryPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("reeldeep-fuzz-" + name + "-" + std::to_string(::getpid()));
}

}  // namespace Fuzz
