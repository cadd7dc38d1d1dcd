/*
 * Drives a real runtime on a dummy 1024 × 768 screen and checks how its window, clock and sound
 * react to keys and window events. A test opens a runtime, queues a key press or window event, and
 * runs a frame in which the runtime takes it in; the checks come after that frame. The placement
 * tests at the end need no window: they feed rectangles and JSON text straight to the code that
 * decides where a remembered window may open. Time, input and sound are static, so what one case
 * leaves in them can reach the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

class WindowTest : public DummyWindowTest {
protected:
    // Where a window opens whose last run left it at `remembered`.
    SDL_Rect OpensAt(const WindowPlacement::Rect& remembered) {
        // Writes the file a previous run would have left, then opens a runtime on it. The
        // rectangle is taken while that runtime is still alive, as the window goes with it when
        // the function returns.
        const fs::path placement = folder / "window.json";
        WindowPlacement last;
        last.windowed = remembered;
        EXPECT_TRUE(last.Write(placement));
        const std::unique_ptr<Runtime> runtime = Open(placement);
        return WindowRect();
    }
};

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
        // A new runtime for each case, so a switch that fails in one does not leave the next in
        // fullscreen.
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
        // The width follows from the height: 768 × 9 / 16 = 432. The bars left and right belong to
        // the screen, not to the game's size.
        EXPECT_EQ(window.height(), 768) << c.what;
        EXPECT_EQ(Device::screenWidth(), 432) << c.what;
        EXPECT_FALSE(Input::GetKeyDown(Key::Enter)) << c.what << ": the switch is no key press for the game";
        const fs::path shot = folder / "fullscreen.png";
        ASSERT_TRUE(runtime->Screenshot(shot));
        // The picture holds the game's area alone, 432 wide and not the screen's 1024.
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
    // The counterpart of the check in fullscreen switching: without Alt the same key must reach
    // the game.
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
    // A scale of 0 or 0.5 shows that the return brings back the remembered value; with 1 alone, a
    // plain reset to 1 would pass as well.
    const Case cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 1.0f},
                          {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 0.0f},
                          {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 0.5f}};
    for (const Case& c : cases) {
        const std::unique_ptr<Runtime> runtime = Open();
        runtime->Frame();
        Time::SetTimeScale(c.timeScale);
        // Takes in the new scale before the clocks are read, so the differences below span the
        // pause and one frame.
        runtime->Frame();
        const double unscaled = Time::unscaledTime();
        const double game = Time::time();
        const int64_t frames = runtime->framesRun();
        // Drops the sound events of opening the window, which would otherwise stand before the
        // pause in the history.
        AudioDevice::ClearHistory();

        WindowEvent(c.away);
        // A paused frame still returns true, which keeps the main loop going while nothing
        // advances.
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
        // One frame after the return adds one step of 1/60 s, however long the window was away.
        // Game time adds that step times the scale: at 0.5 it is 1/120 s, at 0 nothing.
        EXPECT_NEAR(Time::unscaledTime() - unscaled, 1.0 / 60.0, 1e-6) << "the time away is no frame time";
        EXPECT_NEAR(Time::time() - game, c.timeScale / 60.0, 1e-6);
        std::vector<AudioEvent::Kind> kinds;
        for (const AudioEvent& e : AudioDevice::History()) kinds.push_back(e.kind);
        // One pause and one resume, although three frames were asked for while away: the sound is
        // held once, not again in each frame.
        EXPECT_EQ(kinds, (std::vector<AudioEvent::Kind>{AudioEvent::Kind::Pause, AudioEvent::Kind::Resume}));
        // The scale is static; left at 0.5 it would slow whatever runs next.
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(WindowTest, TheWindowOpensWhereTheLastRunLeftItFullscreenIfItWas) {
    const fs::path placement = folder / "state/window.json";
    {
        // The first run has a scope of its own, so its runtime is gone, as after a real exit,
        // before the file is read.
        const std::unique_ptr<Runtime> runtime = Open(placement);
        SDL_SetWindowSize(Window(), 400, 720);
        SDL_SetWindowPosition(Window(), 30, 20);
        // Lets the runtime see the new size and position before F11 replaces them with the
        // fullscreen ones.
        runtime->Frame();
        Press(SDLK_F11);
        runtime->Frame();
        ASSERT_TRUE(runtime->backend().fullscreen());
    }
    const std::optional<WindowPlacement> kept = WindowPlacement::Read(placement);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->fullscreen);
    // The windowed rectangle is kept apart from the fullscreen flag, so the 1024 × 768 of
    // fullscreen does not overwrite it.
    EXPECT_EQ(kept->windowed.width, 400);
    EXPECT_EQ(kept->windowed.height, 720);
    EXPECT_EQ(kept->windowed.x, 30);
    EXPECT_EQ(kept->windowed.y, 20);

    const std::unique_ptr<Runtime> runtime = Open(placement);
    runtime->Frame();
    EXPECT_TRUE(runtime->backend().fullscreen());
    // Leaving fullscreen in the second run must bring back a rectangle which that run knows from
    // the file alone.
    Press(SDLK_F11);
    runtime->Frame();
    ASSERT_FALSE(runtime->backend().fullscreen());
    const SDL_Rect shown = WindowRect();
    EXPECT_EQ(shown.w, 400);
    EXPECT_EQ(shown.h, 720);
    EXPECT_EQ(shown.x, 30);
    EXPECT_EQ(shown.y, 20);
}

TEST_F(WindowTest, AWindowLeftOffEveryScreenOpensOnTheScreenAtItsFirstSize) {
    const SDL_Rect shown = OpensAt({5000, 5000, 400, 720});
    // Nothing of the remembered rectangle touches the screen, so its size is dropped along with
    // its position.
    EXPECT_NE(shown.w, 400);
    // The dummy screen is 768 high: the first window is 540 × 960 shrunk to 90 % of it.
    EXPECT_EQ(shown.h, 691);
    // Loose bounds: the middle of the window lies left of the right edge and its top above the
    // bottom edge.
    EXPECT_LT(shown.x + shown.w / 2, 1024);
    EXPECT_LT(shown.y, 768);
}

// A window remembered from another screen, or left mostly beyond an edge, must open where the
// player can grab its title bar and see it.
TEST_F(WindowTest, AWindowLeftMostlyBeyondTheScreensCornerOpensWhollyOnTheScreenAtItsSize) {
    // The middle of its top edge 10 pixels inside the bottom-right corner of the 1024 × 768 screen.
    const SDL_Rect shown = OpensAt({1024 - 10 - 200, 768 - 10, 400, 720});
    EXPECT_EQ(shown.w, 400);
    EXPECT_EQ(shown.h, 720);
    // The window moves just far enough to fit: from x 814 to 1024 - 400 = 624, and from y 758 to
    // 768 - 720 = 48.
    EXPECT_EQ(shown.x, 1024 - 400);
    EXPECT_EQ(shown.y, 768 - 720);
}

TEST(WindowPlacementTest, ARememberedPlaceKeepsItsTitleBarAndMostOfTheWindowOnADisplay) {
    using Rect = WindowPlacement::Rect;
    const std::vector<Rect> one{{0, 0, 1920, 1080}};
    // A second display right of the first, smaller and lower.
    const std::vector<Rect> two{{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    struct Case {
        const char* what;
        std::vector<Rect> displays;
        Rect remembered;
        std::optional<Rect> opens;
    };
    // A window stays put while its title bar is on a display and enough of it shows: at x -100,
    // 440 of 540 pixels remain. At x -300 just 240 remain, so it moves to the edge. One too tall
    // shrinks to 90 % of the height in proportion: 1080 × 0.9 = 972 high and 1080 × 972 / 1920 =
    // 546 wide. One too wide shrinks to the full width: 2400 to 1920 takes 600 to 480. With no
    // display under it, there is no place.
    const Case cases[] = {
        {"inside", one, {100, 50, 540, 960}, Rect{100, 50, 540, 960}},
        {"filling the display", one, {0, 0, 1920, 1080}, Rect{0, 0, 1920, 1080}},
        {"a little beyond the left edge", one, {-100, 50, 540, 960}, Rect{-100, 50, 540, 960}},
        {"mostly beyond the left edge", one, {-300, 50, 540, 960}, Rect{0, 50, 540, 960}},
        {"mostly beyond the right edge", one, {1700, 50, 540, 960}, Rect{1380, 50, 540, 960}},
        {"the title bar above the top edge", one, {100, -20, 540, 960}, Rect{100, 0, 540, 960}},
        {"mostly below the bottom edge", one, {100, 900, 540, 960}, Rect{100, 120, 540, 960}},
        {"only the top edge's middle inside the bottom-right corner", one, {1920 - 10 - 270, 1080 - 10, 540, 960},
         Rect{1380, 120, 540, 960}},
        {"only a corner inside the top-left corner", one, {-500, -900, 540, 960}, Rect{0, 0, 540, 960}},
        {"taller than the display", one, {100, 0, 1080, 1920}, Rect{100, 0, 546, 972}},
        {"wider than the display", one, {0, 100, 2400, 600}, Rect{0, 100, 1920, 480}},
        {"on the second display", two, {2000, 300, 540, 900}, Rect{2000, 300, 540, 900}},
        {"across both displays", two, {1700, 300, 540, 700}, Rect{1700, 300, 540, 700}},
        {"mostly beyond the second display's right edge", two, {3000, 300, 540, 900}, Rect{2660, 300, 540, 900}},
        {"above the second display, beside the first", two, {2400, 0, 540, 900}, Rect{2400, 200, 540, 900}},
        {"larger than the second display", two, {2000, 200, 1080, 1920}, Rect{2000, 200, 518, 921}},
        {"on a second display that is gone", one, {2000, 300, 540, 900}, std::nullopt},
        {"with no display at all", {}, {100, 50, 540, 960}, std::nullopt},
    };
    // Turns a place into text such as "1380,120 540x960", so one comparison covers all four
    // numbers and the missing place, and a failure prints both sides readably.
    const auto text = [](const std::optional<Rect>& r) {
        if (!r) return std::string("nothing");
        return std::to_string(r->x).append(",").append(std::to_string(r->y)).append(" ").append(std::to_string(r->width))
            .append("x").append(std::to_string(r->height));
    };
    for (const Case& c : cases) {
        WindowPlacement placement;
        placement.windowed = c.remembered;
        EXPECT_EQ(text(placement.PlaceOn(c.displays)), text(c.opens)) << c.what;
    }
}

TEST(WindowPlacementTest, OnlyAPlacementWithEveryFieldInRangeIsRead) {
    const fs::path file = fs::temp_directory_path() / ("reeldeep-placement-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* text;
        bool read;
    };
    // Any one bad field refuses the whole file. A negative position is fine, as a window may stand
    // beyond an edge, but sizes and positions have limits, sizes must be whole numbers and
    // fullscreen must be a real boolean.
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
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read.
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(WindowPlacement::Read(file).has_value(), c.read) << c.text;
    }
    // A missing file gives the same empty result as a bad one, which is the case on a first run.
    fs::remove(file);
    EXPECT_FALSE(WindowPlacement::Read(file)) << "missing";
}

TEST(GameControllersTest, TheStickSteersNothingInItsDeadZoneAndFullyAtItsEnds) {
    struct Case {
        int16_t value;
        float steering;
    };
    // Steering starts from zero at the rim of the dead zone instead of jumping. Half deflection
    // gives 0.375, which fits a dead zone of a fifth: (0.5 - 0.2) / (1 - 0.2). The lowest value
    // lies one further from zero than the highest, yet must not pass -1.
    const Case cases[] = {{0, 0.0f},       {3000, 0.0f},      {-6000, 0.0f}, {32767, 1.0f},
                          {-32768, -1.0f}, {16384, 0.375f},   {-16384, -0.375f}};
    for (const Case& c : cases) EXPECT_NEAR(GameControllers::StickSteering(c.value), c.steering, 1e-3f) << c.value;
}

}  // namespace
