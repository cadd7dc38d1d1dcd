#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Where the game looks for its assets folder, in this order:
//   1. beside the binary: its folder joined with the installed layout's path from the binary to the
//      data (../share/reel-deep for bin/reeldeep), so an installed game finds its own files wherever
//      the prefix is;
//   2. $REELDEEP_ASSETS;
//   3. the source tree's assets/, only for a binary that runs from the build tree it was built in.
// The first folder that holds config/MainConfig.json is the assets folder.
class AssetSearch {
public:
    static constexpr const char* kMarker = "config/MainConfig.json";

    struct Place {
        std::filesystem::path folder;
        std::string what;  // "beside the binary", "$REELDEEP_ASSETS", "the source tree"
    };

    // What the search depends on, so that tests can put the binary anywhere.
    struct Inputs {
        std::filesystem::path executable;        // the running binary; empty when unknown
        std::filesystem::path besideBinary;      // the path from the binary's folder to the assets
        std::optional<std::string> environment;  // $REELDEEP_ASSETS, when set
        std::filesystem::path buildTree;         // the build folder this binary was built in
        std::filesystem::path sourceAssets;      // the source tree's assets folder
    };

    // This process: /proc/self/exe, the environment and the folders compiled in.
    static Inputs ThisProcess();
    // The folders to try, in order.
    static std::vector<Place> Places(const Inputs& inputs);
    // The first place that holds kMarker.
    static std::optional<Place> Choose(const std::vector<Place>& places);
    // Why none was chosen, in one line: every folder tried, and $REELDEEP_ASSETS when it is unset.
    static std::string Describe(const Inputs& inputs, const std::vector<Place>& places);

    // Whether `executable` lies inside `buildTree` (both canonicalised).
    static bool RunsFromBuildTree(const Inputs& inputs);
};

}  // namespace Engine
