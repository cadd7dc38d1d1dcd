#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace Engine {

// Where the window was when the game last closed: its windowed size and position (kept while it is
// fullscreen, so that leaving fullscreen next time returns there) and whether it was fullscreen.
// Kept in a small JSON file of the player's state folder between runs.
struct WindowPlacement {
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    static constexpr int kSmallest = 120;    // pixels a side; anything smaller is no window to restore
    static constexpr int kLargest = 16384;
    static constexpr int kFarthest = 100000; // pixels from the desktop's origin
    static constexpr int kTitleBar = 32;     // pixels under the top edge where a player grabs the window
    static constexpr double kLargestShare = 0.9;  // of a display's height, for a window shrunk onto it

    Rect windowed;
    bool fullscreen = false;

    // The placement in `file`; nothing when it is missing, unreadable, not one, or out of range.
    static std::optional<WindowPlacement> Read(const std::filesystem::path& file);
    // Through a temporary file and a rename, so a crash mid-write leaves the last one. False on failure.
    bool Write(const std::filesystem::path& file) const;

    // Where the window opens on `displays`. As it was, when it fits the display it mostly lies on,
    // the top strip of its title bar lies on a display for at least `kSmallest` pixels and at least
    // half of it shows. Otherwise moved into that display, shrunk first (keeping its shape, to at
    // most the display's width and `kLargestShare` of its height) when it does not fit. Nothing
    // when it lies on no display at all (one that has gone).
    std::optional<Rect> PlaceOn(const std::vector<Rect>& displays) const;
};

}  // namespace Engine
