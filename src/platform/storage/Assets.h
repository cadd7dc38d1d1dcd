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
    // The folder set with SetRoot, else the first folder AssetSearch finds holding the content
    // (beside the binary, $REELDEEP_ASSETS, the source tree for a binary in its build tree); when
    // none does, the last folder it tried.
    static std::filesystem::path Root();
    // Points every later lookup at another folder (tests use a temporary one). Empty: back to the
    // search, which runs again.
    static void SetRoot(std::filesystem::path root);
    // Whether Root() is a folder that holds the content (one set with SetRoot always counts).
    static bool Located();
    // When it is not: one line naming every folder that was tried.
    static std::string WhyNotLocated();

    // The files made at build time (sounds, publisher pictures, the promo clip) for a binary that
    // runs from its build tree; empty for an installed game, whose assets folder holds them.
    static std::filesystem::path GeneratedRoot();

    // Root() / relative. An absolute path is returned unchanged.
    static std::filesystem::path Path(std::string_view relative);

    // The largest text file the game reads from the folder; the shipped ones are a few kilobytes.
    static constexpr size_t kMaxTextBytes = 16u << 20;

    // Reads the whole file into `out`. False (and `out` left empty) when it is missing, not a
    // regular file, larger than kMaxTextBytes or unreadable.
    static bool ReadText(std::string_view relative, std::string& out);
};

}  // namespace Engine
