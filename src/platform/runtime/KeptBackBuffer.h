#pragma once

#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

// Whether a window's back buffer still holds an earlier frame after a swap, and which: the frame
// just shown (a buffer that is copied to the window) or the one before it (two buffers that take
// turns). Frames can then be drawn in parts straight onto it, instead of onto a canvas texture
// copied whole to the window every frame.
//
// Looked for only on an OpenGL renderer on a software rasteriser under GLX (Mesa's llvmpipe, on
// machines without a GPU), where the back buffer is memory of the game's own and where filling
// pixels is what a frame costs, so that a whole-window copy would cost as much as a layer of the
// picture. Even there it is checked, over the first frames: the back buffer is read before and after
// each swap and compared.
class KeptBackBuffer {
public:
    // True when the renderer is such a one (its OpenGL context is GLX's current one, on this window).
    static bool Likely(SDL_Window* window, SDL_Renderer* renderer);

    // Swaps (SDL_RenderPresent) and looks at the back buffer after: 1 when it holds the frame just
    // shown, 2 when it holds the frame before that one, 0 when it cannot tell yet (the two frames
    // look the same where it looks, or it holds neither). The frames looked at must be drawn whole.
    int PresentAndLook(SDL_Renderer* renderer);

private:
    // The output's pixels.
    static std::vector<unsigned> Probe(SDL_Renderer* renderer);
    std::vector<unsigned> previous_;  // the last frame, before its swap
    int frames_ = 0;
};

}  // namespace Engine
