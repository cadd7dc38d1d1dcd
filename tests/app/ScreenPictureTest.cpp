#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameScene.h"
#include "GlWindow.h"
#include "PictureDiff.h"
#include "PlaySession.h"
#include "platform/drawing/RenderContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Time.h"

namespace {
namespace fs = std::filesystem;

struct Surface {
    explicit Surface(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Surface() {
        if (rgba) SDL_FreeSurface(rgba);
    }
    SDL_Surface* rgba = nullptr;
};

// The picture the renderer draws, cut to what shows and with gradients as shapes, against the plain
// way of drawing every copy whole, over a session of play: the idle screen, a cast, the dive and the
// way up. Only edges may move (by a pixel, from resampling a cut copy); a sprite culled while it
// still shows, or drawn from the wrong part of its image, changes pixels away from any edge.
TEST(ScreenPictureTest, CuttingCopiesToTheScreenLeavesThePictureAsItWas) {
    GameScene s{{.start = false}};
    s.Build();
    HeadlessGame& game = s.game;
    Engine::Runtime& runtime = game.runtime();
    QueuePlaySession(runtime);
    const fs::path folder = fs::temp_directory_path() / ("reeldeep-pictures-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const double moment : {1.0, 3.0, 6.5, 9.0, 12.0}) {
        while (Engine::Time::unscaledTime() < moment) game.Frames(1);
        const std::string at = std::to_string(moment);
        ASSERT_TRUE(runtime.Screenshot(folder / "fast.png"));
        Engine::RenderContext& context = *runtime.backend().renderContext();
        // Frames drawn in a row let the software renderer keep copies scaled to their size.
        for (int i = 0; i < 3; ++i) runtime.backend().Present(game.scene());
        ASSERT_TRUE(runtime.Screenshot(folder / "kept.png"));
        context.SetPlainDrawing(true);
        ASSERT_TRUE(runtime.Screenshot(folder / "plain.png"));
        context.SetPlainDrawing(false);

        const Surface plain(folder / "plain.png");
        ASSERT_TRUE(plain.rgba) << at;
        for (const char* name : {"fast.png", "kept.png"}) {
            const Surface drawn(folder / name);
            ASSERT_TRUE(drawn.rgba) << at << " " << name;
            std::string where;
            const PictureDiff diff = PictureDiff::Compare(plain.rgba, drawn.rgba, 8, [&](int x, int y, bool edge) {
                if (!edge && where.size() < 200) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            });
            EXPECT_EQ(diff.awayFromEdges, 0) << "at " << at << " s, " << name << ":" << where;
            EXPECT_LT(diff.differing, plain.rgba->w * plain.rgba->h / 100) << "at " << at << " s, " << name;
        }
    }
    fs::remove_all(folder);
}

// The same session drawn through an OpenGL renderer, as a window draws it: images in parts, the
// light rays as shapes, text effects flattened into one copy once they stay the same, against the
// plain way of every copy whole. Only edges may move (the rays are smoothed by a pixel of their own).
TEST(ScreenPictureTest, AWindowDrawsThePictureTheWayThePlainCopiesDo) {
    // The window outlives the scene, as a backend does: the scene's text lines belong to its renderer.
    GlWindow gl(540, 960);
    if (!gl.ok()) GTEST_SKIP() << gl.error();
    GameScene s{{.start = false}};
    s.Build();
    HeadlessGame& game = s.game;
    Engine::Runtime& runtime = game.runtime();
    QueuePlaySession(runtime);
    for (const double moment : {1.0, 3.0, 6.5, 9.0, 12.0}) {
        while (Engine::Time::unscaledTime() < moment) {
            game.Frames(1);
            gl.Draw(game.scene());
        }
        const std::string at = std::to_string(moment);
        const GlWindow::Shot drawn = gl.Draw(game.scene());
        gl.context().SetPlainDrawing(true);
        const GlWindow::Shot plain = gl.Draw(game.scene());
        gl.context().SetPlainDrawing(false);
        ASSERT_TRUE(drawn && plain) << at;
        std::string where;
        const PictureDiff diff = PictureDiff::Compare(plain.get(), drawn.get(), 8, [&](int x, int y, bool edge) {
            if (!edge && where.size() < 200) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        });
        EXPECT_EQ(diff.awayFromEdges, 0) << "at " << at << " s:" << where;
        EXPECT_LT(diff.differing, 540 * 960 / 100) << "at " << at << " s";
    }
}

}  // namespace
