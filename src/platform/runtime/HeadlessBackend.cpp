#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/runtime/Backend.h"
#include "platform/base/Log.h"
#include "platform/drawing/PngFile.h"
#include "platform/drawing/Renderer.h"

namespace Engine {
namespace {

// Draws into a surface in memory with SDL's software renderer, which needs neither a display nor
// SDL_Init, so headless runs work on machines without a screen or sound card.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int width, int height, double frameTime)
        : width_(std::max(1, width)), height_(std::max(1, height)), frameTime_(std::max(0.0, frameTime)) {}

    ~HeadlessBackend() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (canvas_) SDL_FreeSurface(canvas_);
    }

    bool PumpEvents() override { return true; }
    double NextFrameDelta() override { return frameTime_; }
    bool draws() const override { return false; }

    // The frame loop does not call it (draws() is false); benchmarks of the drawing path do.
    void Present(Scene& scene) override {
        if (EnsureCanvas()) renderer_->Draw(scene);
    }

    bool Screenshot(Scene& scene, const std::filesystem::path& file) override {
        if (!EnsureCanvas()) return false;
        renderer_->Draw(scene);
        if (!WritePng(canvas_, file)) {
            Log::Error("cannot write the screenshot " + file.string());
            return false;
        }
        return true;
    }

    RenderContext* renderContext() override { return renderer_ ? &renderer_->context() : nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    // Made on the first draw, then kept: its textures stay cached across screenshots.
    bool EnsureCanvas() {
        if (renderer_) return true;
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
        if (canvas_) sdl_ = SDL_CreateSoftwareRenderer(canvas_);
        if (!sdl_) {
            Log::Error(std::string("cannot create the headless canvas: ") + SDL_GetError());
            if (canvas_) SDL_FreeSurface(canvas_);
            canvas_ = nullptr;
            return false;
        }
        renderer_ = std::make_unique<Renderer>(sdl_);
        // The surface is the game's own: what one frame drew is there for the next.
        renderer_->context().SetOutputKeepsPixels(true);
        return true;
    }

    int width_;
    int height_;
    double frameTime_;
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height, double frameTime) {
    return std::make_unique<HeadlessBackend>(width, height, frameTime);
}

}  // namespace Engine
