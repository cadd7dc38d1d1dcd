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
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// No window and no audio device; a fixed frame time; draws only into screenshots, with SDL's
// software renderer.
std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height, double frameTime);
// A resizable SDL window; the mouse acts as a finger, touch events are fingers too.
// nullptr (with a log line) when no window can be opened.
std::unique_ptr<Backend> MakeWindowBackend(int width, int height, const char* title);

}  // namespace Engine
