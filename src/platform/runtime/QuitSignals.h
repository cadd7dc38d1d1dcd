#pragma once

namespace Engine {

// Ctrl-C in the terminal (SIGINT) and a logout or `kill` (SIGTERM) end the game the way closing its
// window does: the frame loop sees the request at its next frame and quits normally, so the state
// is saved and whatever the run prints at its end is printed. A second signal while the first is
// being handled ends the process at once, for a quit that hangs.
class QuitSignals {
public:
    static void Install();
    // The signal that asked to quit, or 0.
    static int Received();
    // Forgets a received signal (tests; a frame loop that has quit for it).
    static void Clear();
};

}  // namespace Engine
