#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/drawing/Renderer.h"
#include "platform/scene/Scene.h"

// An OpenGL renderer in a window of SDL's offscreen video driver (on a machine without a GPU,
// Mesa's software rasteriser), so that tests can look at what the accelerated drawing path puts on
// the screen without a display. The scene it draws runs in a headless game as usual.
class GlWindow {
public:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Shot = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    GlWindow(int width, int height) {
        if (!KeepDriverLoaded()) {
            error_ = SDL_GetError();
            return;
        }
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (sdl_ && (SDL_GetRendererInfo(sdl_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0)) {
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
        if (!sdl_) {
            error_ = std::string("no accelerated renderer on the offscreen video driver: ") + SDL_GetError();
            return;
        }
        renderer_ = std::make_unique<Engine::Renderer>(sdl_);
    }
    ~GlWindow() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    Engine::RenderContext& context() { return renderer_->context(); }

    // Draws a frame of the scene as the window backend does and reads it back (RGBA32).
    Shot Draw(Engine::Scene& scene) {
        renderer_->Draw(scene);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        Shot shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) shot.reset();
        SDL_RenderPresent(sdl_);
        return shot;
    }

private:
    // The video driver and its OpenGL library stay for the rest of the test program, held by one
    // hidden window: unloaded, the library would leave what it allocated for good unreachable, which
    // the leak checker reports although nothing of the game leaked.
    static bool KeepDriverLoaded() {
        static SDL_Window* const keeper = [] {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
            return SDL_CreateWindow("keeper", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        }();
        return keeper != nullptr;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Engine::Renderer> renderer_;
    std::string error_;
};
