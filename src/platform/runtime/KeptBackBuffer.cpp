#include "platform/runtime/KeptBackBuffer.h"

#include <SDL.h>

#include <cstring>

namespace Engine {
namespace {

// GLX and GL entry points, looked up through SDL so that the game links neither libGL nor Xlib.
using GetCurrentContext = void* (*)();
using GetString = const unsigned char* (*)(unsigned int name);
constexpr unsigned int kGlRenderer = 0x1F01;

// Rasterisers that fill every pixel on the CPU.
bool SoftwareRasteriser(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

}  // namespace

bool KeptBackBuffer::Likely(SDL_Window* window, SDL_Renderer* renderer) {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_RendererInfo info{};
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strcmp(info.name, "opengl") != 0)
        return false;
    const auto context = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!context || !string) return false;
    // The renderer's context is GLX's current one (not one of EGL's), on this window.
    void* glx = context();
    if (!glx || glx != SDL_GL_GetCurrentContext() || SDL_GL_GetCurrentWindow() != window) return false;
    return SoftwareRasteriser(reinterpret_cast<const char*>(string(kGlRenderer)));
}

std::vector<unsigned> KeptBackBuffer::Probe(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    // Whole rows: a quarter, half and three quarters of the way down.
    std::vector<unsigned> pixels(static_cast<size_t>(w) * 3);
    for (int k = 0; k < 3; ++k) {
        const SDL_Rect row{0, h * (k + 1) / 4, w, 1};
        if (SDL_RenderReadPixels(renderer, &row, SDL_PIXELFORMAT_ARGB8888, pixels.data() + static_cast<size_t>(k) * w, w * 4) != 0)
            return {};
    }
    return pixels;
}

int KeptBackBuffer::PresentAndLook(SDL_Renderer* renderer) {
    const std::vector<unsigned> shown = Probe(renderer);
    SDL_RenderPresent(renderer);
    int age = 0;
    // The first frame has none before it to tell the buffer's frames apart by.
    if (!shown.empty() && !previous_.empty() && shown != previous_) {
        const std::vector<unsigned> after = Probe(renderer);
        if (after == shown) age = 1;
        else if (after == previous_) age = 2;
    }
    previous_ = shown;
    return age;
}

}  // namespace Engine
