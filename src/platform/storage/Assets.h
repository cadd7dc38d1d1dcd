#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The game's read-only files (sprites, tuning tables, language files), by path relative to one
// assets folder.
class Assets {
public:
    // The folder set with SetRoot, else $REELDEEP_ASSETS, else the source tree's assets folder.
    static std::filesystem::path Root();
    // Points every later lookup at another folder (tests use a temporary one). Empty: back to the
    // environment or the source tree.
    static void SetRoot(std::filesystem::path root);

    // Root() / relative. An absolute path is returned unchanged.
    static std::filesystem::path Path(std::string_view relative);

    // The largest text file the game reads from the folder; the shipped ones are a few kilobytes.
    static constexpr size_t kMaxTextBytes = 16u << 20;

    // Reads the whole file into `out`. False (and `out` left empty) when it is missing, not a
    // regular file, larger than kMaxTextBytes or unreadable.
    static bool ReadText(std::string_view relative, std::string& out);
};

}  // namespace Engine
