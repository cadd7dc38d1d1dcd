#pragma once

#include <filesystem>
#include <memory>

namespace Engine {

class RenderContext;
class Scene;

// What differs between running in a window and running headless. The frame loop (Runtime) is the
// same for both.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds the window's events to Input. Returns false when the player closed the window.
    virtual bool PumpEvents() = 0;
    // Seconds of wall time the frame that starts now stands for.
    virtual double NextFrameDelta() = 0;
    // Whether Present draws anything (headless runs draw only for screenshots).
    virtual bool draws() const = 0;
    // Draws the scene and shows it.
    virtual void Present(Scene& scene) = 0;
    // Draws the scene as Present would and writes it as PNG. False (with a log line) on failure.
    virtual bool Screenshot(Scene& scene, const std::filesystem::path& file) = 0;
    // The context the scene is drawn with; nullptr until the first draw made one.
    virtual RenderContext* renderContext() = 0;
    // The size of the screen the game sees, in pixels: a HiDPI window's real pixels, and in
    // fullscreen on a wide screen the portrait rectangle the game is letterboxed to.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // True while the window is minimised or hidden: the frame loop stands still until it is back.
    virtual bool hidden() const { return false; }
    // Waits up to `seconds` (less when an event comes), so that a hidden window's loop does not spin.
    virtual void WaitForEvents(double /*seconds*/) {}
    virtual bool fullscreen() const { return false; }
};

// No window and no audio device; a fixed frame time; draws only into screenshots, with SDL's
// software renderer.
std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height, double frameTime);
// A resizable SDL window; the mouse acts as a finger, touch events are fingers too, game controllers
// press keys and steer (GameControllers). F11 and Alt+Enter switch fullscreen. The window opens
// where `placementFile` says it was when the last run closed (and writes it there when it closes);
// an empty path remembers nothing. nullptr (with a log line) when no window can be opened.
std::unique_ptr<Backend> MakeWindowBackend(int width, int height, const char* title,
                                           const std::filesystem::path& placementFile);

}  // namespace Engine
