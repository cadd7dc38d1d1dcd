#include "platform/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>

#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"

namespace Engine {
namespace {

// A headless tick gives the page back after this long, so that it stays responsive.
constexpr double kHeadlessTickMs = 12.0;

struct Loop {
    std::unique_ptr<Runtime> runtime;
    int64_t maxFrames = -1;
    std::function<int(Runtime&)> onEnd;
    std::function<std::string()> stateQuery;
    std::string lastState;
    bool ended = false;
};

Loop& TheLoop() {
    static Loop* loop = new Loop;  // lives as long as the page
    return *loop;
}

// The page's wish for the tick rate: 0 (animation frames) unless Module.reeldeepFps says otherwise.
EM_JS(int, reeldeep_page_fps, (), { return (Module['reeldeepFps'] | 0); });
EM_JS(void, reeldeep_page_ended, (int status), {
    if (typeof Module['reeldeepEnded'] === 'function') Module['reeldeepEnded'](status);
});

void End() {
    Loop& loop = TheLoop();
    if (loop.ended) return;
    loop.ended = true;
    emscripten_cancel_main_loop();
    int status = 0;
    try {
        if (loop.onEnd) status = loop.onEnd(*loop.runtime);
        loop.runtime.reset();  // quits: the save is committed and handed to IndexedDB
    } catch (const std::exception& e) {
        Log::Error(std::string("the run ended with an error: ") + e.what());
        status = 1;
    }
    reeldeep_page_ended(status);
}

bool OneFrame(Loop& loop) {
    if (loop.maxFrames >= 0 && loop.runtime->framesRun() >= loop.maxFrames) return false;
    return loop.runtime->Frame();
}

void Tick() {
    Loop& loop = TheLoop();
    if (loop.ended) return;
    try {
        bool goOn = true;
        if (loop.runtime->options().headless) {
            const double start = emscripten_get_now();
            while (goOn && emscripten_get_now() - start < kHeadlessTickMs) goOn = OneFrame(loop);
        } else {
            goOn = OneFrame(loop);
        }
        if (!goOn) End();
    } catch (const std::exception& e) {
        Log::Error(std::string("a frame stopped with an error: ") + e.what());
        End();
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // A hidden tab gets no animation frames: this one frame sees the window away and pauses the
    // game (and its sound) until the tab shows again.
    if (event->hidden) Tick();
    return EM_FALSE;
}

}  // namespace

void BrowserLoop::Start(std::unique_ptr<Runtime> runtime, int64_t maxFrames, std::function<int(Runtime&)> onEnd) {
    Loop& loop = TheLoop();
    loop.runtime = std::move(runtime);
    loop.maxFrames = maxFrames;
    loop.onEnd = std::move(onEnd);
    loop.ended = false;
    if (!loop.runtime->options().headless)
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    // The page's script goes on after main returns; the browser calls Tick from now on.
    emscripten_set_main_loop(&Tick, reeldeep_page_fps(), 0);
}

void BrowserLoop::SetStateQuery(std::function<std::string()> query) { TheLoop().stateQuery = std::move(query); }

bool BrowserLoop::running() { return TheLoop().runtime != nullptr && !TheLoop().ended; }

}  // namespace Engine

// Module._reeldeep_state(): the game's state as JSON, for the page's Module.reeldeepState().
extern "C" EMSCRIPTEN_KEEPALIVE const char* reeldeep_state() {
    Engine::Loop& loop = Engine::TheLoop();
    loop.lastState = loop.stateQuery && loop.runtime ? loop.stateQuery() : std::string("null");
    return loop.lastState.c_str();
}
