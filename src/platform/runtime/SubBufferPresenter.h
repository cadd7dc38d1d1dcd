#pragma once

#include <memory>
#include <vector>

#include "platform/drawing/RenderContext.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

// Shows a window's frame by copying only the parts of its back buffer that were drawn again to the
// window (GLX_MESA_copy_sub_buffer) instead of swapping buffers. The back buffer is then never
// exchanged, so it keeps every pixel of the last frame and a frame is drawn in parts straight onto
// it, with neither a canvas texture nor a whole-window copy.
//
// Used only where filling pixels is what a frame costs: an OpenGL renderer on a software
// rasteriser (Mesa's llvmpipe, on machines without a GPU) under GLX. Such a renderer has no vsync
// either, so a frame is shown as soon as it is drawn, as a swap would show it.
class SubBufferPresenter {
public:
    // nullptr unless the renderer is such a one (and its OpenGL context is the current one).
    static std::unique_ptr<SubBufferPresenter> For(SDL_Window* window, SDL_Renderer* renderer);

    // Puts `areas` (pixels of `viewport`, the game's rectangle in the window) on the window; `all`
    // copies the whole window (bars beside the game included).
    void Present(const std::vector<RenderContext::PixelRect>& areas, int viewportX, int viewportY, bool all);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    SubBufferPresenter(SDL_Renderer* renderer, void* display, unsigned long drawable, CopySubBuffer copy)
        : renderer_(renderer), display_(display), drawable_(drawable), copy_(copy) {}

    SDL_Renderer* renderer_;
    void* display_;
    unsigned long drawable_;
    CopySubBuffer copy_;
};

}  // namespace Engine
