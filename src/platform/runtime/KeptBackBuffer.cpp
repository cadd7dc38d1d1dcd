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
    // All of it: on the idle screen only small things move from one frame to the next.
    std::vector<unsigned> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return {};
    return pixels;
}

int KeptBackBuffer::PresentAndLook(SDL_Renderer* renderer) {
    // The first frame is shown at once: it has no frame before it to tell the buffer's frames apart.
    if (++frames_ == 1) {
        SDL_RenderPresent(renderer);
        return 0;
    }
    const std::vector<unsigned> shown = Probe(renderer);
    SDL_RenderPresent(renderer);
    int age = 0;
    if (!shown.empty() && !previous_.empty() && shown != previous_) {
        const std::vector<unsigned> after = Probe(renderer);
        if (after == shown) age = 1;
        else if (after == previous_) age = 2;
    }
    previous_ = shown;
    return age;
}

}  // namespace Engine
