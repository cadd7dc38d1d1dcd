/*
 * Answers where the assets folder is and reads text from it, over one process-wide state behind a
 * mutex. The first query that needs the search runs it and caches the outcome, which lasts until
 * SetRoot gets an empty path.
 */
#include "platform/storage/Assets.h"

#include <mutex>
#include <optional>

#include "platform/storage/AssetSearch.h"
#include "platform/storage/RegularFile.h"

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path override;
    // The search runs once a process (or after SetRoot({})).
    std::optional<AssetSearch::Inputs> inputs;
    std::optional<AssetSearch::Place> found;
    // What Root returns when found is empty, so callers get a path even after a failed search.
    std::filesystem::path fallback;
};

State& S() {
    static State state;
    return state;
}

// Under the state's lock.
void Search(State& s) {
    // Filled inputs double as the mark that the search has run, so a failed search is not repeated
    // either.
    if (s.inputs) return;
    s.inputs = AssetSearch::ThisProcess();
    const std::vector<AssetSearch::Place> places = AssetSearch::Places(*s.inputs);
    s.found = AssetSearch::Choose(places);
    // The list is empty when the binary is unknown and the variable is unset; the compiled-in
    // folder then serves.
    s.fallback = places.empty() ? std::filesystem::path(REELDEEP_ASSETS_DIR) : places.back().folder;
}

}  // namespace

std::filesystem::path Assets::Root() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.override.empty()) return s.override;
    Search(s);
    return s.found ? s.found->folder : s.fallback;
}

bool Assets::Located() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.override.empty()) return true;
    Search(s);
    return s.found.has_value();
}

std::string Assets::WhyNotLocated() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    Search(s);
    return AssetSearch::Describe(*s.inputs, AssetSearch::Places(*s.inputs));
}

std::filesystem::path Assets::GeneratedRoot() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    Search(s);
    return AssetSearch::RunsFromBuildTree(*s.inputs) ? std::filesystem::path(REELDEEP_GENERATED_ASSETS_DIR) : std::filesystem::path();
}

void Assets::SetRoot(std::filesystem::path root) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.override = std::move(root);
    // The next query then searches afresh and overwrites found and fallback. Setting a folder
    // keeps the cached search.
    if (s.override.empty()) s.inputs.reset();
}

std::filesystem::path Assets::Path(std::string_view relative) {
    // Root locks the mutex itself, so this must not be called with it held: std::mutex is not
    // recursive.
    return Root() / std::filesystem::path(relative);
}

bool Assets::ReadText(std::string_view relative, std::string& out) {
    return RegularFile::Read(Path(relative), kMaxTextBytes, out) == RegularFile::Status::Read;
}

}  // namespace Engine
