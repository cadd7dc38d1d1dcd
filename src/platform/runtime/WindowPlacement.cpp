/*
 * Saves a window's rectangle and fullscreen flag as one line of JSON, reads them back, and fits
 * the rectangle to the displays at hand. Read fills the whole placement or returns nothing, so
 * callers do not see a half-read one. Its range checks also serve PlaceOn, which divides by the
 * width and height and adds them to the position in plain int. PlaceOn leaves the stored rectangle
 * unchanged and returns the one to use.
 */
#include "platform/runtime/WindowPlacement.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/RegularFile.h"

namespace Engine {
namespace {

// What Write puts out, five short fields, stays far below this limit.
constexpr size_t kMaxBytes = 4096;

// The part of `a` that lies on `b`; empty (0 × 0) when they do not meet.
WindowPlacement::Rect Overlap(const WindowPlacement::Rect& a, const WindowPlacement::Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Edges that only touch do not meet: a window ending at x = 100 and a display starting there
    // give left = right = 100.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// Leaves `out` untouched on failure. A fraction, a string or null fails, even a whole number
// written as 800.0.
bool IntWithin(const nlohmann::json& value, int least, int most, int& out) {
    if (!value.is_number_integer()) return false;
    // Compared in 64 bits, so that 3000000000 is refused instead of being narrowed to some other
    // int first.
    const auto v = value.get<int64_t>();
    if (v < least || v > most) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::Read(const std::filesystem::path& file) {
    std::string text;
    if (RegularFile::Read(file, kMaxBytes, text) != RegularFile::Status::Read) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends at the next check.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    WindowPlacement placement;
    Rect& r = placement.windowed;
    // A missing key yields a shared null, which fails the type checks like a wrong type does. It
    // is static because the lambda returns a reference.
    const auto field = [&](const char* name) -> const nlohmann::json& {
        static const nlohmann::json missing;
        const auto it = root.find(name);
        return it == root.end() ? missing : *it;
    };
    if (!IntWithin(field("x"), -kFarthest, kFarthest, r.x) || !IntWithin(field("y"), -kFarthest, kFarthest, r.y) ||
        !IntWithin(field("width"), kSmallest, kLargest, r.width) ||
        !IntWithin(field("height"), kSmallest, kLargest, r.height) || !field("fullscreen").is_boolean())
        return std::nullopt;
    placement.fullscreen = field("fullscreen").get<bool>();
    return placement;
}

bool WindowPlacement::Write(const std::filesystem::path& file) const {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    const nlohmann::json root = {{"x", windowed.x},
                                 {"y", windowed.y},
                                 {"width", windowed.width},
                                 {"height", windowed.height},
                                 {"fullscreen", fullscreen}};
    // Beside the target, so the rename stays in one directory; the process id keeps two running
    // copies off each other's temporary file.
    const std::filesystem::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << root.dump() << '\n';
        // Flushing brings out write errors still hidden by buffering; a failed open ends here too.
        if (!out.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

std::optional<WindowPlacement::Rect> WindowPlacement::PlaceOn(const std::vector<Rect>& displays) const {
    const Rect& w = windowed;
    const Rect* home = nullptr;  // the display with the most of the window
    int64_t homeArea = 0;
    int64_t shown = 0;
    bool grabbable = false;
    const Rect titleBar{w.x, w.y, w.width, kTitleBar};
    for (const Rect& d : displays) {
        const Rect on = Overlap(w, d);
        const int64_t area = int64_t{on.width} * on.height;
        shown += area;
        // Strictly greater, so a display without overlap is never chosen and a tie goes to the
        // earlier one.
        if (area > homeArea) {
            homeArea = area;
            home = &d;
        }
        const Rect grip = Overlap(titleBar, d);
        // The strip must lie at full height on a single display. A window narrower than
        // `kSmallest` needs its whole width there.
        if (grip.height == kTitleBar && grip.width >= std::min(w.width, kSmallest)) grabbable = true;
    }
    if (!home) return std::nullopt;
    const Rect& d = *home;
    const bool fits = w.width <= d.width && w.height <= d.height;
    if (fits && grabbable && 2 * shown >= int64_t{w.width} * w.height) return w;
    Rect place = w;
    if (!fits) {
        // A 2560 × 1440 window on a 1920 × 1080 display: the width allows 0.75, the height 972 /
        // 1440 = 0.675, so it becomes 1728 × 972.
        const double shrink = std::min(static_cast<double>(d.width) / w.width, d.height * kLargestShare / w.height);
        // A hair over, so that a side the shrink was taken from is not a pixel short by rounding.
        place.width = std::clamp(static_cast<int>(w.width * shrink + 1e-6), 1, d.width);
        place.height = std::clamp(static_cast<int>(w.height * shrink + 1e-6), 1, d.height);
    }
    // The size is at most the display's by now, so the upper bound is not below the lower one, as
    // std::clamp requires. On a display spanning 0 to 1920, an 800 wide window at 1500 moves to
    // 1120.
    place.x = std::clamp(place.x, d.x, d.x + d.width - place.width);
    place.y = std::clamp(place.y, d.y, d.y + d.height - place.height);
    return place;
}

}  // namespace Engine
