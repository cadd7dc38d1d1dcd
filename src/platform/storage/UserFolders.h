#pragma once

#include <filesystem>

namespace Engine {

// The game's folders in the player's home, after the XDG base directory rules: an absolute
// $XDG_*_HOME names the base, anything else falls back to the usual folder under the home. Each is
// empty when there is no home to put it in.
class UserFolders {
public:
    // The save file: $XDG_DATA_HOME/reel-deep, else ~/.local/share/reel-deep.
    static std::filesystem::path Data();
    // Rebuildable files (rasterised sprites): $XDG_CACHE_HOME/reel-deep, else ~/.cache/reel-deep.
    static std::filesystem::path Cache();
    // What a run leaves for the next (the log, the window's place): $XDG_STATE_HOME/reel-deep,
    // else ~/.local/state/reel-deep.
    static std::filesystem::path State();

    // $HOME, else the account's home folder; empty when neither is known.
    static std::filesystem::path Home();
};

}  // namespace Engine
