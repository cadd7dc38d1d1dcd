#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Runtime;

// The browser build's frame loop. A page cannot block in a loop of its own: the browser calls one
// tick at a time (each animation frame, or at a fixed rate when the page asks for one), and each
// tick runs the runtime's frames. A window runs one frame a tick; a headless run (a replay) runs as
// many as fit in a few milliseconds, so that it ends as soon as the same run on the desktop would
// have, in frames. When the tab is hidden a frame runs at once, which pauses the game as a minimised
// window does. Once the runtime stops (quit, or maxFrames ran) `onEnd` runs, then the runtime is
// destroyed (which saves), then the page hears of the end (Module.reeldeepEnded(status)).
class BrowserLoop {
public:
    // onEnd returns the run's exit status. maxFrames < 0: no limit.
    static void Start(std::unique_ptr<Runtime> runtime, int64_t maxFrames, std::function<int(Runtime&)> onEnd);
    // What the page's Module.reeldeepState() answers while the game runs (a JSON text).
    static void SetStateQuery(std::function<std::string()> query);
    static bool running();
};

}  // namespace Engine
