#include "platform/runtime/SubBufferPresenter.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/base/Log.h"

namespace Engine {
namespace {

// GLX and GL entry points, looked up through SDL so that the game links neither libGL nor Xlib.
using GetCurrentDisplay = void* (*)();
using GetCurrentDrawable = unsigned long (*)();
using GetCurrentContext = void* (*)();
using QueryExtensionsString = const char* (*)(void* display, int screen);
using GetString = const unsigned char* (*)(unsigned int name);
constexpr unsigned int kGlRenderer = 0x1F01;

bool HasWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t n = std::strlen(word);
    for (const char* at = std::strstr(list, word); at; at = std::strstr(at + 1, word))
        if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

// Rasterisers that fill every pixel on the CPU.
bool SoftwareRasteriser(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

}  // namespace

std::unique_ptr<SubBufferPresenter> SubBufferPresenter::For(SDL_Window* window, SDL_Renderer* renderer) {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_RendererInfo info{};
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strcmp(info.name, "opengl") != 0)
        return nullptr;
    const auto display = reinterpret_cast<GetCurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto drawable = reinterpret_cast<GetCurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto context = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto extensions = reinterpret_cast<QueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!display || !drawable || !context || !extensions || !string || !copy) return nullptr;
    // The renderer's context is GLX's current one (not one of EGL's), on this window.
    void* glx = context();
    if (!glx || glx != SDL_GL_GetCurrentContext() || SDL_GL_GetCurrentWindow() != window || !display() || !drawable())
        return nullptr;
    const char* rasteriser = reinterpret_cast<const char*>(string(kGlRenderer));
    if (!SoftwareRasteriser(rasteriser) || !HasWord(extensions(display(), 0), "GLX_MESA_copy_sub_buffer")) return nullptr;
    Log::Info(std::string("window: ") + rasteriser + ", frames drawn and shown in the parts that changed");
    return std::unique_ptr<SubBufferPresenter>(new SubBufferPresenter(renderer, display(), drawable(), copy));
}

void SubBufferPresenter::Present(const std::vector<RenderContext::PixelRect>& areas, int viewportX, int viewportY, bool all) {
    // The queued drawing goes to the back buffer first; the copy then flushes it.
    SDL_RenderFlush(renderer_);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (all) {
        copy_(display_, drawable_, 0, 0, width, height);
        return;
    }
    // GLX counts rows from the bottom of the window.
    for (const RenderContext::PixelRect& a : areas)
        copy_(display_, drawable_, viewportX + a.x, height - (viewportY + a.y + a.h), a.w, a.h);
}

}  // namespace Engine
