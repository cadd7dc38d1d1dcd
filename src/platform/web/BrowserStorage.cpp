#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace Engine {
namespace {

struct Copies {
    bool running = false;
    std::vector<std::function<void(bool)>> current;  // told when the running copy ends
    std::vector<std::function<void(bool)>> waiting;  // told when the next copy ends
};

Copies& TheCopies() {
    static Copies* copies = new Copies;
    return *copies;
}

// Moves the file's stamp past the last one a copy saw, then copies every IDBFS mount; the end
// comes back through reeldeep_storage_copied.
EM_JS(void, reeldeep_storage_copy, (const char* changed), {
    if (Module['reeldeepStorageBroken']) {
        // The stored save could not be read at start: it is left as it is.
        setTimeout(function() { Module['_reeldeep_storage_copied'](0); }, 0);
        return;
    }
    var path = UTF8ToString(changed);
    try {
        var last = Module['reeldeepSaveStamp'] || 0;
        var stamp = Math.max(Date.now(), FS.stat(path).mtime.getTime() + 1, last + 1);
        FS.utime(path, stamp, stamp);
        Module['reeldeepSaveStamp'] = stamp;
    } catch (e) {
        // A file that is gone (a deleted save) needs no stamp.
    }
    // Module.reeldeepCopying and Module.reeldeepCopies tell a check driving the page when the save
    // is in IndexedDB.
    Module['reeldeepCopying'] = true;
    FS.syncfs(false, function(error) {
        if (error) console.error('warning: IndexedDB: ' + error);
        Module['reeldeepCopying'] = false;
        if (!error) Module['reeldeepCopies'] = (Module['reeldeepCopies'] || 0) + 1;
        Module['_reeldeep_storage_copied'](error ? 0 : 1);
    });
});

void StartCopy(const std::filesystem::path& changed) {
    Copies& copies = TheCopies();
    copies.running = true;
    copies.current.swap(copies.waiting);
    copies.waiting.clear();
    reeldeep_storage_copy(changed.c_str());
}

std::filesystem::path& LastChanged() {
    static auto* path = new std::filesystem::path;
    return *path;
}

}  // namespace

void BrowserStorage::Persist(const std::filesystem::path& changed, std::function<void(bool ok)> done) {
    Copies& copies = TheCopies();
    LastChanged() = changed;
    copies.waiting.push_back(std::move(done));
    if (!copies.running) StartCopy(changed);
}

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void reeldeep_storage_copied(int ok) {
    Engine::Copies& copies = Engine::TheCopies();
    std::vector<std::function<void(bool)>> told;
    told.swap(copies.current);
    copies.running = false;
    if (!ok) Engine::Log::Error("Preferences: the browser did not keep the save in IndexedDB; the next save tries again");
    // Saves made while this copy ran go out together in the next one.
    if (!copies.waiting.empty()) Engine::StartCopy(Engine::LastChanged());
    for (auto& done : told)
        if (done) done(ok != 0);
}
