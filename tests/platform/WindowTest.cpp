#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/runtime/GameControllers.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/WindowPlacement.h"
#include "platform/scene/Time.h"
#include "support/DummyWindowTest.h"
#include "support/Picture.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using WindowTest = DummyWindowTest;

TEST_F(WindowTest, F11AndAltEnterSwitchToFullscreenLetterboxedToPortraitAndBack) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
    };
    const Case cases[] = {{"F11", SDLK_F11, KMOD_NONE},
                          {"Alt+Enter", SDLK_RETURN, KMOD_LALT},
                          {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT}};
    for (const Case& c : cases) {
        const std::unique_ptr<Runtime> runtime = Open();
        runtime->Frame();
        Backend& window = runtime->backend();
        const int width = window.width();
        const int height = window.height();
        ASSERT_FALSE(window.fullscreen()) << c.what;

        Press(c.key, c.mod);
        runtime->Frame();
        EXPECT_TRUE(window.fullscreen()) << c.what;
        // The 1024 × 768 screen shows the game at 9:16 in its middle, as high as the screen.
        EXPECT_EQ(window.width(), 432) << c.what;
        EXPECT_EQ(window.height(), 768) << c.what;
        EXPECT_EQ(Device::screenWidth(), 432) << c.what;
        EXPECT_FALSE(Input::GetKeyDown(Key::Enter)) << c.what << ": the switch is no key press for the game";
        const fs::path shot = folder / "fullscreen.png";
        ASSERT_TRUE(runtime->Screenshot(shot));
        const Picture picture(shot);
        EXPECT_EQ(picture.width(), 432) << c.what;
        EXPECT_EQ(picture.height(), 768) << c.what;

        Press(c.key, c.mod);
        runtime->Frame();
        EXPECT_FALSE(window.fullscreen()) << c.what;
        EXPECT_EQ(window.width(), width) << c.what;
        EXPECT_EQ(window.height(), height) << c.what;
    }
}

TEST_F(WindowTest, EnterWithoutAltIsTheGamesKeyAndSwitchesNothing) {
    const std::unique_ptr<Runtime> runtime = Open();
    runtime->Frame();
    Press(SDLK_RETURN);
    runtime->Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    EXPECT_FALSE(runtime->backend().fullscreen());
}

// Minimised or hidden, no frame runs: game time and the unscaled clock (which an ad's countdown
// and the sounds follow) stand still, the time scale reads 0 and the sound is held. Back, all of it
// goes on from where it was, the time scale as it was before (0 when an ad was showing).
TEST_F(WindowTest, AMinimisedWindowPausesTheTimeScaleAndTheSoundAndARestoreResumesThem) {
    struct Case {
        SDL_WindowEventID away;
        SDL_WindowEventID back;
        float timeScale;
    };
    const Case cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 1.0f},
                          {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 0.0f},
                          {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 0.5f}};
    for (const Case& c : cases) {
        const std::unique_ptr<Runtime> runtime = Open();
        runtime->Frame();
        Time::SetTimeScale(c.timeScale);
        runtime->Frame();
        const double unscaled = Time::unscaledTime();
        const double game = Time::time();
        const int64_t frames = runtime->framesRun();
        AudioDevice::ClearHistory();

        WindowEvent(c.away);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(runtime->Frame());
        EXPECT_TRUE(runtime->paused()) << c.timeScale;
        EXPECT_EQ(Time::timeScale(), 0.0f) << c.timeScale;
        EXPECT_TRUE(AudioDevice::paused()) << c.timeScale;
        EXPECT_EQ(Time::unscaledTime(), unscaled) << c.timeScale;
        EXPECT_EQ(runtime->framesRun(), frames) << c.timeScale;

        WindowEvent(c.back);
        runtime->Frame();
        EXPECT_FALSE(runtime->paused()) << c.timeScale;
        EXPECT_EQ(Time::timeScale(), c.timeScale);
        EXPECT_FALSE(AudioDevice::paused()) << c.timeScale;
        EXPECT_NEAR(Time::unscaledTime() - unscaled, 1.0 / 60.0, 1e-6) << "the time away is no frame time";
        EXPECT_NEAR(Time::time() - game, c.timeScale / 60.0, 1e-6);
        std::vector<AudioEvent::Kind> kinds;
        for (const AudioEvent& e : AudioDevice::History()) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, (std::vector<AudioEvent::Kind>{AudioEvent::Kind::Pause, AudioEvent::Kind::Resume}));
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(WindowTest, TheWindowOpensWhereTheLastRunLeftItFullscreenIfItWas) {
    const fs::path placement = folder / "state/window.json";
    {
        const std::unique_ptr<Runtime> runtime = Open(placement);
        SDL_SetWindowSize(Window(), 400, 720);
        SDL_SetWindowPosition(Window(), 30, 20);
        runtime->Frame();
        Press(SDLK_F11);
        runtime->Frame();
        ASSERT_TRUE(runtime->backend().fullscreen());
    }
    const std::optional<WindowPlacement> kept = WindowPlacement::Read(placement);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->fullscreen);
    EXPECT_EQ(kept->windowed.width, 400);
    EXPECT_EQ(kept->windowed.height, 720);
    EXPECT_EQ(kept->windowed.x, 30);
    EXPECT_EQ(kept->windowed.y, 20);

    const std::unique_ptr<Runtime> runtime = Open(placement);
    runtime->Frame();
    EXPECT_TRUE(runtime->backend().fullscreen());
    Press(SDLK_F11);
    runtime->Frame();
    ASSERT_FALSE(runtime->backend().fullscreen());
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(Window(), &x, &y);
    SDL_GetWindowSize(Window(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
}

TEST_F(WindowTest, AWindowLeftOffEveryScreenOpensOnTheScreenAtItsFirstSize) {
    const fs::path placement = folder / "window.json";
    WindowPlacement away;
    away.windowed = {5000, 5000, 400, 720};
    ASSERT_TRUE(away.Write(placement));
    const std::unique_ptr<Runtime> runtime = Open(placement);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(Window(), &x, &y);
    SDL_GetWindowSize(Window(), &w, &h);
    EXPECT_NE(w, 400);
    // The dummy screen is 768 high: the first window is 540 × 960 shrunk to 90 % of it.
    EXPECT_EQ(h, 691);
    EXPECT_LT(x + w / 2, 1024);
    EXPECT_LT(y, 768);
}

TEST(WindowPlacementTest, OnlyAPlacementWithEveryFieldInRangeIsRead) {
    const fs::path file = fs::temp_directory_path() / ("reeldeep-placement-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {R"({"x": 10, "y": -20, "width": 540, "height": 960, "fullscreen": true})", true},
        {R"({"x": 10, "y": 20, "width": 540, "height": 960})", false},
        {R"({"x": 10, "y": 20, "width": 50, "height": 960, "fullscreen": false})", false},
        {R"({"x": 10, "y": 20, "width": 540, "height": 1e9, "fullscreen": false})", false},
        {R"({"x": 10, "y": 20, "width": 540.5, "height": 960, "fullscreen": false})", false},
        {R"({"x": 9999999, "y": 20, "width": 540, "height": 960, "fullscreen": false})", false},
        {R"({"x": 10, "y": 20, "width": 540, "height": 960, "fullscreen": "yes"})", false},
        {R"([10, 20, 540, 960])", false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(WindowPlacement::Read(file).has_value(), c.read) << c.text;
    }
    fs::remove(file);
    EXPECT_FALSE(WindowPlacement::Read(file)) << "missing";
}

TEST(GameControllersTest, TheStickSteersNothingInItsDeadZoneAndFullyAtItsEnds) {
    struct Case {
        int16_t value;
        float steering;
    };
    const Case cases[] = {{0, 0.0f},       {3000, 0.0f},      {-6000, 0.0f}, {32767, 1.0f},
                          {-32768, -1.0f}, {16384, 0.375f},   {-16384, -0.375f}};
    for (const Case& c : cases) EXPECT_NEAR(GameControllers::StickSteering(c.value), c.steering, 1e-3f) << c.value;
}

}  // namespace
