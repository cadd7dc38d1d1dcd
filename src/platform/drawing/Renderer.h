#pragma once

#include "platform/drawing/RenderContext.h"

struct SDL_Renderer;

namespace Engine {

class Scene;

// Draws a scene onto an SDL renderer: clears to the main camera's background colour, then draws
// every drawable on the scene's DrawList in its sorted order. Both backends draw through it, so a
// headless screenshot is the picture a window shows. It does not own the SDL renderer, but the
// textures it made for it: destroy the Renderer first.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);

    void Draw(Scene& scene);

    RenderContext& context() { return context_; }

private:
    void DrawAll(Scene& scene);

    RenderContext context_;
    bool warnedNoCamera_ = false;
    bool gathered_ = false;  // the first frame's rasters were gathered and made together
};

}  // namespace Engine
