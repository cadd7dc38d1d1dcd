/*
 * Works out which folder holds the assets from a plain Inputs value; only ThisProcess reads the
 * running process. Places turns the inputs into an ordered list of candidates, Choose takes the
 * first with the marker file on disk, and Describe words a failed search.
 */
#include "platform/storage/AssetSearch.h"

#include <cstdlib>

namespace Engine {
namespace {

// Compares by path component after resolving symlinks, so /a/build2 is not inside /a/build: its
// relative path is ../build2. The folder itself counts as inside; a filesystem error counts as
// outside.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error || base.empty()) return false;
    const std::filesystem::path relative = real.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

AssetSearch::Inputs AssetSearch::ThisProcess() {
    Inputs inputs;
    std::error_code error;
    // On failure this yields an empty path, which the other methods take as an unknown binary.
    inputs.executable = std::filesystem::read_symlink("/proc/self/exe", error);
    inputs.besideBinary = REELDEEP_ASSETS_BESIDE_BINARY;
    // A variable set to empty text counts as unset.
    if (const char* env = std::getenv("REELDEEP_ASSETS"); env && *env) inputs.environment = env;
    inputs.buildTree = REELDEEP_BUILD_DIR;
    inputs.sourceAssets = REELDEEP_ASSETS_DIR;
    return inputs;
}

bool AssetSearch::RunsFromBuildTree(const Inputs& inputs) {
    return !inputs.executable.empty() && !inputs.buildTree.empty() && Inside(inputs.executable, inputs.buildTree);
}

std::vector<AssetSearch::Place> AssetSearch::Places(const Inputs& inputs) {
    std::vector<Place> places;
    // For example, /usr/bin/reeldeep with ../share/reel-deep becomes /usr/share/reel-deep, worked
    // out on the text alone.
    if (!inputs.executable.empty())
        places.push_back({(inputs.executable.parent_path() / inputs.besideBinary).lexically_normal(), "beside the binary"});
    if (inputs.environment) places.push_back({*inputs.environment, "$REELDEEP_ASSETS"});
    if (RunsFromBuildTree(inputs)) places.push_back({inputs.sourceAssets, "the source tree"});
    return places;
}

std::optional<AssetSearch::Place> AssetSearch::Choose(const std::vector<Place>& places) {
    for (const Place& place : places) {
        std::error_code error;
        // With an error code, a folder that is absent or cannot be read is a miss instead of an
        // exception, and the next place is tried.
        if (std::filesystem::is_regular_file(place.folder / kMarker, error)) return place;
    }
    return std::nullopt;
}

std::string AssetSearch::Describe(const Inputs& inputs, const std::vector<Place>& places) {
    std::string line = std::string("no assets folder holds ") + kMarker + ": tried";
    for (size_t i = 0; i < places.size(); ++i)
        line += (i ? ", " : " ") + places[i].folder.string() + " (" + places[i].what + ")";
    if (places.empty()) line += " nothing";
    if (!inputs.environment) line += "; REELDEEP_ASSETS is not set";
    return line;
}

}  // namespace Engine
