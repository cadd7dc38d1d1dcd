#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/Runtime.h"
#include "support/TestFiles.h"

// The window backend on SDL's dummy video driver: a window and a renderer with no display, its
// screen 1024 × 768, fed real SDL events through SDL's own queue.
class DummyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver never gives the window the keyboard focus that controller events wait for.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        folder = FreshTestFolder("reeldeep-window");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<Engine::Runtime> Open(const std::filesystem::path& placement = {}, bool withSave = false) {
        Engine::RuntimeOptions options;
        options.headless = false;
        options.windowPlacementFile = placement;
        if (withSave) options.dataDir = folder / "data";
        return std::make_unique<Engine::Runtime>(options);
    }

    // The one window that is open.
    static SDL_Window* Window() {
        for (Uint32 id = 1; id < 100000; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
        return nullptr;
    }

    // Where the window is and its size.
    static SDL_Rect WindowRect() {
        SDL_Rect r{};
        SDL_GetWindowPosition(Window(), &r.x, &r.y);
        SDL_GetWindowSize(Window(), &r.w, &r.h);
        return r;
    }

    static void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            event.key.keysym.mod = mod;
            SDL_PushEvent(&event);
        }
    }

    static void WindowEvent(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::filesystem::path folder;
};
