#pragma once

#include <filesystem>
#include <functional>

namespace Engine {

// The save folder of the browser build lives in the page's memory and is copied into the
// browser's IndexedDB (emscripten's IDBFS, mounted by the page before the game starts, which also
// copies the stored files back in). A copy is one IndexedDB transaction over every file of the
// folder: after a reload or a closed tab the folder is as it was after the last copy that finished.
class BrowserStorage {
public:
    // Starts copying the folder into IndexedDB, and calls `done` (on the main thread, between
    // frames) with whether it worked. `changed` is a file written since the last copy: its time
    // stamp is moved on so that the copy cannot take it for unchanged (IDBFS compares stamps of a
    // millisecond). One copy runs at a time; a request during one waits for it, and requests that
    // waited together share the next copy.
    static void Persist(const std::filesystem::path& changed, std::function<void(bool ok)> done);
};

}  // namespace Engine
