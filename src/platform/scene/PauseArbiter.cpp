/*
 * Stops game time through one process-wide list of named holds. The first hold saves the time
 * scale before setting it to 0. The release that empties the list writes the saved scale back.
 */
#include "platform/scene/PauseArbiter.h"

#include <algorithm>

#include "platform/scene/Time.h"

namespace Engine {
namespace {

struct Holds {
    std::vector<std::string> holders;
    float scaleBefore = 1.0f;
};

Holds& State() {
    static Holds holds;
    return holds;
}

}  // namespace

void PauseArbiter::Hold(std::string_view holder) {
    Holds& holds = State();
    if (IsHeldBy(holder)) return;
    // Later holders must not save: with the scale at 1.5, a second hold would read 0, and the last
    // release would then leave time stopped.
    if (holds.holders.empty()) holds.scaleBefore = Time::timeScale();
    holds.holders.emplace_back(holder);
    Time::SetTimeScale(0.0f);
}

void PauseArbiter::Release(std::string_view holder) {
    Holds& holds = State();
    const auto it = std::find(holds.holders.begin(), holds.holders.end(), holder);
    if (it == holds.holders.end()) return;
    holds.holders.erase(it);
    if (holds.holders.empty()) Time::SetTimeScale(holds.scaleBefore);
}

bool PauseArbiter::IsHeld() { return !State().holders.empty(); }

bool PauseArbiter::IsHeldBy(std::string_view holder) {
    const std::vector<std::string>& holders = State().holders;
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
}

const std::vector<std::string>& PauseArbiter::Holders() { return State().holders; }

void PauseArbiter::Reset() {
    State().holders.clear();
    State().scaleBefore = 1.0f;
}

}  // namespace Engine
