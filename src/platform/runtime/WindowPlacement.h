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

    Rect windowed;
    bool fullscreen = false;

    // The placement in `file`; nothing when it is missing, unreadable, not one, or out of range.
    static std::optional<WindowPlacement> Read(const std::filesystem::path& file);
    // Through a temporary file and a rename, so a crash mid-write leaves the last one. False on failure.
    bool Write(const std::filesystem::path& file) const;

    // Whether the window would show on one of `displays`: the middle of its top edge lies on one.
    bool ShowsOn(const std::vector<Rect>& displays) const;
};

}  // namespace Engine
