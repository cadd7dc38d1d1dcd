#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Backend.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/drawing/Renderer.h"

namespace Engine {
namespace {

// A hitch (a breakpoint, a dragged window) must not advance the game by seconds in one frame.
constexpr double kLongestFrame = 0.1;
constexpr double kFirstFrame = 1.0 / 60.0;

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F1: return Key::F1;
        default: return std::nullopt;
    }
}

class WindowBackend final : public Backend {
public:
    WindowBackend(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

    ~WindowBackend() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (!initialised_) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL's process-wide state (its D-Bus connection among it) goes only with SDL_Quit, which
        // must wait until no other part of the game (audio) still uses SDL.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    bool Open(const char* title) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start SDL video");
        initialised_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) return Fail("cannot open the window");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) {
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl_) return Fail("cannot create a renderer for the window");
        SDL_GetWindowSize(window_, &width_, &height_);
        renderer_ = std::make_unique<Renderer>(sdl_);
        frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
        return true;
    }

    bool PumpEvents() override {
        bool open = true;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: open = false; break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GetWindowSize(window_, &width_, &height_);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Touch screens also send mouse events for the first finger; the finger events count.
                    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                    mouseHeld_ = true;
                    Input::PointerDown(0, MousePosition(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                    // Sent while the button is up too, so the mouse position stays current.
                    Input::PointerMove(0, MousePosition(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
                    mouseHeld_ = false;
                    Input::PointerUp(0, MousePosition(event.button.x, event.button.y));
                    break;
                case SDL_FINGERDOWN: Input::PointerDown(FingerPointer(event.tfinger, true), FingerPosition(event.tfinger)); break;
                case SDL_FINGERMOTION:
                    if (int id = FingerPointer(event.tfinger, false); id > 0) Input::PointerMove(id, FingerPosition(event.tfinger));
                    break;
                case SDL_FINGERUP:
                    if (int id = FingerPointer(event.tfinger, false); id > 0) {
                        Input::PointerUp(id, FingerPosition(event.tfinger));
                        ReleaseFinger(id);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (event.key.repeat) break;
                    if (std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
                        if (event.type == SDL_KEYDOWN) Input::KeyDown(*key);
                        else Input::KeyUp(*key);
                    }
                    break;
                default: break;
            }
        }
        return open;
    }

    double NextFrameDelta() override {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (!lastCounter_) {
            lastCounter_ = now;
            return kFirstFrame;
        }
        const double delta = static_cast<double>(now - lastCounter_) / frequency_;
        lastCounter_ = now;
        return std::clamp(delta, 0.0, kLongestFrame);
    }

    bool draws() const override { return true; }

    void Present(Scene& scene) override {
        renderer_->Draw(scene);
        SDL_RenderPresent(sdl_);
        // The moment a start-up is timed to (the start-up benchmark waits for this line).
        if (!shownFirstFrame_) Log::Info("window: first frame shown");
        shownFirstFrame_ = true;
    }

    bool Screenshot(Scene& scene, const std::filesystem::path& file) override {
        renderer_->Draw(scene);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        bool ok = shot && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0;
        if (!ok) Log::Error("cannot read the window back for the screenshot " + file.string() + ": " + SDL_GetError());
        if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
            Log::Error("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
            ok = false;
        }
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }

    RenderContext* renderContext() override { return renderer_ ? &renderer_->context() : nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    bool Fail(const char* what) {
        Log::Error(std::string(what) + ": " + SDL_GetError());
        return false;
    }

    static Vec2 MousePosition(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    Vec2 FingerPosition(const SDL_TouchFingerEvent& finger) const {
        return {finger.x * static_cast<float>(width_), finger.y * static_cast<float>(height_)};
    }

    // Fingers get the pointer ids after the mouse's 0: the first free slot when they go down.
    // 0 when the finger is not known (it went down before the window had focus).
    int FingerPointer(const SDL_TouchFingerEvent& finger, bool down) {
        const TouchKey key{finger.touchId, finger.fingerId};
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] && *fingers_[i] == key) return static_cast<int>(i) + 1;
        if (!down) return 0;
        auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
        if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), std::nullopt);
        *free = key;
        return static_cast<int>(free - fingers_.begin()) + 1;
    }

    void ReleaseFinger(int pointerId) { fingers_[static_cast<size_t>(pointerId - 1)].reset(); }

    struct TouchKey {
        SDL_TouchID touch;
        SDL_FingerID finger;
        bool operator==(const TouchKey&) const = default;
    };

    int width_;
    int height_;
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::optional<TouchKey>> fingers_;
    bool mouseHeld_ = false;
    bool shownFirstFrame_ = false;
    uint64_t lastCounter_ = 0;
    double frequency_ = 1.0;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(int width, int height, const char* title) {
    auto backend = std::make_unique<WindowBackend>(width, height);
    if (!backend->Open(title ? title : "Reel Deep")) return nullptr;
    return backend;
}

}  // namespace Engine
