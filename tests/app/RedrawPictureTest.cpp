#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "GameScene.h"
#include "GlWindow.h"
#include "PlaySession.h"
#include "platform/drawing/RenderContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Time.h"

namespace {

using Pixels = std::vector<Uint32>;

Pixels Read(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Pixels pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) pixels.clear();
    return pixels;
}

// Where two pictures differ: a count and the first few places.
std::string Differences(const Pixels& a, const Pixels& b, int width) {
    if (a.size() != b.size() || a.empty()) return "pictures of different sizes";
    int count = 0;
    std::string where;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (++count <= 4) where += " (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ")";
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + where;
}

constexpr double kSessionEnd = 13.0;
// The play session's cast: before it the idle screen shows.
constexpr double kPlaySessionCast = 1.5;
// Every this many frames the picture drawn in parts is checked against the whole one.
constexpr int kCheckEvery = 3;
// Through OpenGL (a software rasteriser here) drawing costs more: fewer frames are checked.
constexpr int kGlCheckEvery = 6;

// Frames drawn only where they changed since the last one, over the last one's picture, against
// the same frames drawn whole: the same pixels, every one of them, all through a session. A change
// that is missed (a fish that moved, a label that counted up, a button that faded) leaves the last
// frame's pixels where this one's should be.
TEST(RedrawPictureTest, FramesDrawnInPartsAreTheWholeFramesOnTheSoftwareRenderer) {
    GameScene s{{.start = false}};
    s.Build();
    HeadlessGame& game = s.game;
    Engine::Runtime& runtime = game.runtime();
    QueuePlaySession(runtime);
    Engine::Backend& backend = runtime.backend();
    int64_t redrawn = 0;
    int64_t drawn = 0;
    for (int frame = 0; Engine::Time::unscaledTime() < kSessionEnd; ++frame) {
        game.Frames(1);
        backend.Present(game.scene());
        Engine::RenderContext& context = *backend.renderContext();
        if (frame % kCheckEvery != 0) continue;
        if (Engine::Time::unscaledTime() < kPlaySessionCast) {
            redrawn += context.stats().redrawnPixels;
            drawn += int64_t{540} * 960;
        }
        const Pixels parts = Read(context.sdl());
        context.RedrawAll();
        backend.Present(game.scene());
        ASSERT_EQ(context.stats().redrawnPixels, int64_t{540} * 960);
        const Pixels whole = Read(context.sdl());
        ASSERT_EQ(Differences(whole, parts, 540), "") << "frame " << frame << " at " << Engine::Time::unscaledTime() << " s";
    }
    // The idle screen changes in small parts only, so most of its pixels are not drawn again. (Only
    // the idle screen: the dive scrolls the whole view, and how long it lasts is the water's.)
    EXPECT_LT(redrawn, drawn / 2);
}

// Through OpenGL both ways a window may draw: on a canvas texture copied whole to the window, and
// straight onto a back buffer that keeps its pixels (the offscreen driver's buffer is never swapped).
class RedrawThroughOpenGl : public ::testing::TestWithParam<bool> {};

TEST_P(RedrawThroughOpenGl, FramesDrawnInPartsAreTheWholeFrames) {
    GlWindow gl(540, 960);
    if (!gl.ok()) GTEST_SKIP() << gl.error();
    gl.context().SetOutputKeepsPixels(GetParam());
    GameScene s{{.start = false}};
    s.Build();
    HeadlessGame& game = s.game;
    QueuePlaySession(game.runtime());
    for (int frame = 0; Engine::Time::unscaledTime() < kSessionEnd; ++frame) {
        game.Frames(1);
        GlWindow::Shot parts = gl.Draw(game.scene());
        if (frame % kGlCheckEvery != 0) continue;
        // A text line's copies asked for in two frames running are flattened into one (by a shade at
        // most), so the frame drawn whole is compared with a second drawing of it in parts.
        parts = gl.Draw(game.scene());
        gl.context().RedrawAll();
        const GlWindow::Shot whole = gl.Draw(game.scene());
        ASSERT_TRUE(parts && whole);
        const auto* a = static_cast<const Uint32*>(parts->pixels);
        const auto* b = static_cast<const Uint32*>(whole->pixels);
        const Pixels pa(a, a + 540 * 960);
        const Pixels pb(b, b + 540 * 960);
        ASSERT_EQ(Differences(pb, pa, 540), "") << "frame " << frame << " at " << Engine::Time::unscaledTime() << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(RedrawPictureTest, RedrawThroughOpenGl, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OntoKeptPixels" : "OnACanvas"; });

}  // namespace
