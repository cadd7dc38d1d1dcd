#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels with the origin at the top left.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Menu is a game controller's Start button (and the keyboard's menu key).
enum class Key { Space, Enter, Escape, Left, Right, Up, Down, F1, Menu, Count };

// Parses "space", "enter"/"return", "escape"/"esc", "left", "right", "up", "down", "f1", "menu".
// False when unknown.
bool ParseKey(std::string_view name, Key& key);

// The frame's input, as game code reads it. The backends feed pointer and key events between
// frames; BeginFrame turns them into this frame's touches and key edges. The mouse is a finger:
// pointer 0 is the mouse (left button), touch screens use the ids after it.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // The mouse wheel's turn in this frame, in notches: positive turned away from the player (up).
    static float mouseScrollDelta();

    // False for every key while something holds the keyboard (below).
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    // Steering without a finger, from -1 (full left) to 1 (full right): the left and right arrow
    // keys (a held key is full tilt) plus what the game controllers report (SetControllerSteering),
    // together kept within -1..1. 0 while something holds the keyboard.
    static float steering();

    // A modal layer (a full-screen ad) holds the keyboard: while it does, the keys of each frame
    // reach it alone, through GetCapturedKeyDown, and every other reader sees none. A press that
    // arrived while the keyboard was held stays used up for the rest of its frame, even when the
    // holder lets go in that frame, so one press never acts on the layer and on what lies beneath.
    // A later holder takes over from an earlier one; letting go is for the current holder only.
    static void CaptureKeys(const void* owner);
    static void ReleaseKeys(const void* owner);
    static bool keysCaptured();
    // The key went down in this frame while `owner` held the keyboard.
    static bool GetCapturedKeyDown(const void* owner, Key key);

    // Event intake (backends, scripted input, tests).
    static void PointerDown(int pointerId, Vec2 position);
    static void PointerMove(int pointerId, Vec2 position);
    static void PointerUp(int pointerId, Vec2 position);
    // The wheel turned by `notches` (positive: up) with the mouse at `position`.
    static void MouseWheel(float notches, Vec2 position);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // The game controllers' steering (left stick and d-pad), -1..1, from the next frame on.
    static void SetControllerSteering(float value);

    // Frame loop: applies the queued events to this frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace Engine
