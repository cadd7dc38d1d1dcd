#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The one place that stops game time for something that covers the game: an ad, the social
// network's own screens, the window being away. Each holder takes and gives back only its own hold;
// the time scale is 0 while any hold remains and goes back to what it was before the first hold once
// the last one is given back. So an overlay that closes never un-pauses the game under an ad that is
// still on screen, whichever of them came first.
class PauseArbiter {
public:
    // Takes `holder`'s hold; a second Hold of the same holder changes nothing.
    static void Hold(std::string_view holder);
    // Gives back `holder`'s hold; nothing happens when it holds none.
    static void Release(std::string_view holder);

    static bool IsHeld();
    static bool IsHeldBy(std::string_view holder);
    // The holders, in the order they took their holds.
    static const std::vector<std::string>& Holders();

    // Forgets every hold without touching the time scale (a new run's clocks start afresh).
    static void Reset();
};

}  // namespace Engine
