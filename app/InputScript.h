#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

// Timed input for bots, bug reports and black-box checks, one event a line:
//   T tap X Y
//   T drag X1 Y1 X2 Y2 D
//   T key NAME
//   T wheel X Y N      (the mouse wheel turned N notches over X Y; positive turns up)
// T and D are seconds since the start, X and Y points of the 1080 × 1920 reference canvas with the
// origin at the top left; '#' starts a comment, blank lines are skipped.
//
// A script plays at most a day: every event ends within kMaxScriptSeconds of the start and its
// drags together last no longer (a drag is replayed as one move a frame, so its length is memory).
// Points lie within kMaxScriptCoordinate of the canvas origin; a script holds at most
// kMaxScriptLines lines and kMaxScriptBytes bytes.
inline constexpr double kMaxScriptSeconds = 86400.0;
inline constexpr double kMaxScriptCoordinate = 100000.0;
inline constexpr int kMaxScriptLines = 100000;
inline constexpr size_t kMaxScriptBytes = 1u << 20;

struct InputScriptResult {
    bool ok = true;
    std::string error;  // "line N: ...", when !ok
    std::vector<Engine::ScriptedInput> events;
};

// Turns the script into pointer and key events for a screen of the given size in pixels.
InputScriptResult ParseInputScript(const std::string& text, int screenWidth, int screenHeight);
