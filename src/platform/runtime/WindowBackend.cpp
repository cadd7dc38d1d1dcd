#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/drawing/PngFile.h"
#include "platform/drawing/Renderer.h"
#include "platform/input/Input.h"
#include "platform/runtime/Backend.h"
#include "platform/runtime/GameControllers.h"
#include "platform/runtime/KeptBackBuffer.h"
#include "platform/runtime/WindowPlacement.h"

namespace Engine {
namespace {

// A hitch (a breakpoint, a dragged window) must not advance the game by seconds in one frame.
constexpr double kLongestFrame = 0.1;
constexpr double kFirstFrame = 1.0 / 60.0;
// Fullscreen shows the game at the reference canvas' shape (1080 × 1920), with bars beside it on a
// wider screen.
constexpr double kPortrait = 1080.0 / 1920.0;
// A first window takes at most this share of the screen's height.
constexpr double kLargestFirstShare = 0.9;
// Frames in which the back buffer is looked at, at most, before the window settles for a canvas.
constexpr int kMostChecks = 60;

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
        case SDLK_MENU:
        case SDLK_APPLICATION: return Key::Menu;
        default: return std::nullopt;
    }
}

bool TogglesFullscreen(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_F11) return true;
    return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
}

std::vector<WindowPlacement::Rect> Displays() {
    std::vector<WindowPlacement::Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return displays;
}

class WindowBackend final : public Backend {
public:
    WindowBackend(int width, int height, std::filesystem::path placementFile)
        : requested_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width), std::max(1, height)},
          placementFile_(std::move(placementFile)) {}

    ~WindowBackend() override {
        SavePlacement();
        controllers_.reset();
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
        // Ctrl-C and SIGTERM are the frame loop's (QuitSignals), not a window close from SDL.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start SDL video");
        initialised_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        const WindowPlacement start = FirstPlacement();
        windowed_ = start.windowed;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (start.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(title, windowed_.x, windowed_.y, windowed_.width, windowed_.height, flags);
        if (!window_) return Fail("cannot open the window");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) {
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl_) return Fail("cannot create a renderer for the window");
        UpdateLayout();
        renderer_ = std::make_unique<Renderer>(sdl_);
        // Where the back buffer keeps the last frame, frames are drawn in parts right onto it.
        if (KeptBackBuffer::Likely(window_, sdl_)) {
            keptCheck_ = std::make_unique<KeptBackBuffer>();
            renderer_->context().SetOutputKeepsPixels(true);
            renderer_->context().RedrawAll();
        }
        controllers_ = std::make_unique<GameControllers>();
        frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
        return true;
    }

    bool PumpEvents() override {
        bool open = true;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (controllers_->Handle(event)) continue;
            switch (event.type) {
                case SDL_QUIT: open = false; break;
                case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
                // The renderer lost its target textures (the canvas among them).
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET: renderer_->context().RedrawAll(); break;
                case SDL_MOUSEBUTTONDOWN:
                    // Touch screens also send mouse events for the first finger; the finger events count.
                    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                    mouseHeld_ = true;
                    Input::PointerDown(0, FromWindow(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                    // Sent while the button is up too, so the mouse position stays current.
                    Input::PointerMove(0, FromWindow(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
                    mouseHeld_ = false;
                    Input::PointerUp(0, FromWindow(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                    const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                          : event.wheel.preciseY;
                    int x = 0;
                    int y = 0;
                    SDL_GetMouseState(&x, &y);
                    Input::MouseWheel(notches, FromWindow(x, y));
                    break;
                }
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
                case SDL_KEYUP: OnKey(event.type == SDL_KEYDOWN, event.key); break;
                default: break;
            }
        }
        controllers_->Update();
        UpdateLayout();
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
        Draw(scene);
        if (letterboxed()) DrawBars();
        if (keptCheck_) {
            // Until it is known what the back buffer keeps, every frame is drawn whole onto it.
            RenderContext& context = renderer_->context();
            context.RedrawAll();
            if (const int age = keptCheck_->PresentAndLook(sdl_)) {
                Log::Info(std::string("window: the back buffer keeps the ") + (age == 1 ? "last frame" : "frame before the last") +
                          "; frames are drawn where they changed");
                context.SetOutputKeepsPixels(true, age);
                keptCheck_.reset();
            } else if (++checks_ == kMostChecks) {
                Log::Info("window: the back buffer keeps no frame it can be told from; frames are drawn on a canvas");
                context.SetOutputKeepsPixels(false);
                keptCheck_.reset();
            }
        } else {
            SDL_RenderPresent(sdl_);
        }
        // The moment a start-up is timed to (the start-up benchmark waits for this line).
        if (!shownFirstFrame_) Log::Info("window: first frame shown");
        shownFirstFrame_ = true;
    }

    bool Screenshot(Scene& scene, const std::filesystem::path& file) override {
        Draw(scene);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
        bool ok = shot && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0;
        if (!ok) Log::Error("cannot read the window back for the screenshot " + file.string() + ": " + SDL_GetError());
        if (ok && !WritePng(shot, file)) {
            Log::Error("cannot write the screenshot " + file.string());
            ok = false;
        }
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }

    RenderContext* renderContext() override { return renderer_ ? &renderer_->context() : nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool hidden() const override { return hidden_; }
    bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

    // SDL_WaitEventTimeout without an event to fill loses the next event pushed (SDL 2.26), so a
    // hidden window naps instead; the next PumpEvents takes whatever came meanwhile.
    void WaitForEvents(double seconds) override {
#ifdef __EMSCRIPTEN__
        // A page must not block: the browser itself calls the next frame later (rarely, while hidden).
        (void)seconds;
#else
        SDL_Delay(static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0, 1.0) * 1000.0)));
#endif
    }

private:
    bool Fail(const char* what) {
        Log::Error(std::string(what) + ": " + SDL_GetError());
        return false;
    }

    // The last run's place while it lies on a screen, moved (and shrunk) wholly onto it when too
    // little of it would show; else the asked-for size, shrunk to fit the screen, in its middle.
    WindowPlacement FirstPlacement() const {
        if (!placementFile_.empty())
            if (std::optional<WindowPlacement> last = WindowPlacement::Read(placementFile_))
                if (const std::optional<WindowPlacement::Rect> place = last->PlaceOn(Displays())) {
                    last->windowed = *place;
                    return *last;
                }
        WindowPlacement first;
        first.windowed = requested_;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            const double largest = usable.h * kLargestFirstShare;
            if (first.windowed.height > largest) {
                const double shrink = largest / first.windowed.height;
                first.windowed.width = std::max(1, static_cast<int>(first.windowed.width * shrink));
                first.windowed.height = std::max(1, static_cast<int>(largest));
            }
        }
        return first;
    }

    // Where the window is, its position that of its frame: an X11 window manager places a new
    // window by its frame while SDL reports where its inside is, and a window reopened at the inside's
    // position would creep down by a title bar every run.
    WindowPlacement::Rect CurrentWindowed() {
        WindowPlacement::Rect r;
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.width, &r.height);
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) frame_ = {left, top};
        r.x -= frame_.x;
        r.y -= frame_.y;
        return r;
    }

    void SavePlacement() {
        if (!window_ || placementFile_.empty()) return;
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) windowed_ = CurrentWindowed();
        WindowPlacement placement;
        placement.windowed = windowed_;
        placement.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
        if (!placement.Write(placementFile_)) Log::Warning("cannot keep the window's place in " + placementFile_.string());
    }

    void ToggleFullscreen() {
        const bool toFullscreen = !fullscreen();
        if (toFullscreen) windowed_ = CurrentWindowed();
        if (SDL_SetWindowFullscreen(window_, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
            return;
        }
        // Not every window system puts the window back by itself.
        if (!toFullscreen) {
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            // SDL places a window by its inside.
            SDL_SetWindowPosition(window_, windowed_.x + frame_.x, windowed_.y + frame_.y);
        }
        UpdateLayout();
        Log::Info(toFullscreen ? "window: fullscreen" : "window: windowed");
    }

    void OnKey(bool down, const SDL_KeyboardEvent& key) {
        if (key.repeat) return;
        if (TogglesFullscreen(key)) {
            if (down) ToggleFullscreen();
            return;
        }
        if (std::optional<Key> k = KeyOf(key.keysym.sym)) down ? Input::KeyDown(*k) : Input::KeyUp(*k);
    }

    void OnWindowEvent(const SDL_WindowEvent& window) {
        switch (window.event) {
            // What the window showed may be gone (covered, resized): the next frame shows all of it.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: renderer_->context().RedrawAll(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // The time away is no frame time: the first frame back is a fresh one.
                if (hidden_) lastCounter_ = 0;
                hidden_ = false;
                break;
            default: break;
        }
    }

    // The game's rectangle in the window's pixels: all of it, or in fullscreen on a screen wider than
    // the game, a portrait rectangle in the middle. Its size is the screen the game sees.
    void UpdateLayout() {
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(sdl_, &outW, &outH);
        int pointsW = 0;
        int pointsH = 0;
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        // On a HiDPI screen the window's points are more than one pixel each.
        pixelsPerPoint_ = {pointsW > 0 ? static_cast<float>(outW) / pointsW : 1.0f, pointsH > 0 ? static_cast<float>(outH) / pointsH : 1.0f};
        viewport_ = {0, 0, std::max(1, outW), std::max(1, outH)};
        if (fullscreen()) {
            const int portrait = static_cast<int>(std::lround(outH * kPortrait));
            if (portrait > 0 && portrait < outW) viewport_ = {(outW - portrait) / 2, 0, portrait, outH};
        }
        width_ = viewport_.w;
        height_ = viewport_.h;
        outputWidth_ = outW;
    }

    bool letterboxed() const { return viewport_.w < outputWidth_; }

    void Draw(Scene& scene) {
        SDL_RenderSetViewport(sdl_, &viewport_);
        renderer_->Draw(scene);
    }

    void DrawBars() {
        SDL_RenderSetViewport(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        const SDL_Rect bars[] = {{0, 0, viewport_.x, viewport_.h},
                                 {viewport_.x + viewport_.w, 0, outputWidth_ - viewport_.x - viewport_.w, viewport_.h}};
        SDL_RenderFillRects(sdl_, bars, 2);
    }

    Vec2 FromWindow(float x, float y) const {
        return {x * pixelsPerPoint_.x - static_cast<float>(viewport_.x), y * pixelsPerPoint_.y - static_cast<float>(viewport_.y)};
    }

    Vec2 FingerPosition(const SDL_TouchFingerEvent& finger) const {
        int pointsW = 0;
        int pointsH = 0;
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        return FromWindow(finger.x * static_cast<float>(pointsW), finger.y * static_cast<float>(pointsH));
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

    const WindowPlacement::Rect requested_;
    const std::filesystem::path placementFile_;
    WindowPlacement::Rect windowed_;  // the frame's place and the inside's size, while windowed
    SDL_Point frame_{0, 0};           // how far the inside lies from the frame's corner
    int width_ = 1;
    int height_ = 1;
    int outputWidth_ = 1;
    SDL_Rect viewport_{0, 0, 1, 1};
    Vec2 pixelsPerPoint_{1.0f, 1.0f};
    bool initialised_ = false;
    bool hidden_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<KeptBackBuffer> keptCheck_;  // until a swap has been checked
    int checks_ = 0;
    std::unique_ptr<GameControllers> controllers_;
    std::vector<std::optional<TouchKey>> fingers_;
    bool mouseHeld_ = false;
    bool shownFirstFrame_ = false;
    uint64_t lastCounter_ = 0;
    double frequency_ = 1.0;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(int width, int height, const char* title, const std::filesystem::path& placementFile) {
    auto backend = std::make_unique<WindowBackend>(width, height, placementFile);
    if (!backend->Open(title ? title : "Reel Deep")) return nullptr;
    return backend;
}

}  // namespace Engine
