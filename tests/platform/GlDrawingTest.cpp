#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PictureDiff.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/RasterCache.h"
#include "platform/drawing/RenderContext.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Assets.h"
#include "support/GlWindow.h"

using namespace Engine;

namespace {

// Sprites drawn through an OpenGL renderer, the way a window draws them (images in parts, polygons
// of a gradient as shapes), against the plain way of one whole copy each. A 180 × 320 scene whose
// camera shows 16 m of height: 20 pixels per metre, the origin at pixel (90, 160).
class GlDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        assets_ = std::filesystem::temp_directory_path() /
                  ("reeldeep-gl-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(assets_ / "sprites");
        // A figure in one corner of a wide clear canvas: a solid body with a soft halo, a thin stroke
        // and a faint spot far from it, red on the left and blue on the right so that mirroring shows.
        Write("figure.svg", 400, 300,
              R"~(<circle cx="90" cy="90" r="80" fill="#ffee88" fill-opacity="0.4"/>)~"
              R"~(<rect x="40" y="40" width="50" height="110" fill="#ff0000"/><rect x="90" y="40" width="50" height="110" fill="#0000ff"/>)~"
              R"~(<path d="M150,250 L390,120" stroke="#00ff00" stroke-width="3"/>)~"
              R"~(<circle cx="350" cy="270" r="12" fill="#ffffff" fill-opacity="0.5"/>)~");
        Write("rays.svg", 1000, 1200,
              R"~(<defs><linearGradient id="ray" x1="0" y1="0" x2="0" y2="1200" gradientUnits="userSpaceOnUse">)~"
              R"~(<stop offset="0" stop-color="#e8fbff" stop-opacity="0.5"/><stop offset="0.35" stop-color="#e8fbff" stop-opacity="0.2"/>)~"
              R"~(<stop offset="0.8" stop-color="#ffe0a0" stop-opacity="0"/></linearGradient></defs>)~"
              R"~(<g fill="url(#ray)"><path d="M240,0 L320,0 L120,960 L20,960 Z"/><path d="M560,0 L670,0 L440,960 L300,960 Z"/>)~"
              R"~(<path d="M900,0 L980,0 L780,960 L680,960 Z"/></g>)~");
        Write("backdrop.svg", 64, 64,
              R"~(<rect width="64" height="32" fill="#336699"/><rect y="32" width="64" height="32" fill="#996633"/>)~");
        Assets::SetRoot(assets_);
        RasterCache::SetFolder(assets_ / "cache");

        RuntimeOptions options;
        options.headless = true;
        options.width = 180;
        options.height = 320;
        runtime_ = std::make_unique<Runtime>(options);
        auto* camera = runtime_->scene().CreateObject("Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(8.0f);
        camera->SetBackgroundColor(Color::FromRgba8(20, 40, 60));
        gl_ = std::make_unique<GlWindow>(180, 320);
    }

    void TearDown() override {
        gl_.reset();
        runtime_.reset();
        RasterCache::SetFolder({});
        Assets::SetRoot({});
        std::filesystem::remove_all(assets_);
    }

    void Write(const std::string& name, int w, int h, const std::string& body) {
        std::ofstream(assets_ / "sprites" / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                                                  << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>";
    }

    SpriteRenderer* Add(const std::string& file, Vec2 position, Vec2 size, int order = 0, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* object = runtime_->scene().CreateObject(file);
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite("sprites/" + file, size, pivot));
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // The plain picture, then the one drawn the window's way (twice, so that what is kept between
    // frames is used too).
    std::pair<GlWindow::Shot, GlWindow::Shot> PlainAndDrawn() {
        gl_->context().SetPlainDrawing(true);
        GlWindow::Shot plain = gl_->Draw(runtime_->scene());
        gl_->context().SetPlainDrawing(false);
        gl_->Draw(runtime_->scene());
        GlWindow::Shot drawn = gl_->Draw(runtime_->scene());
        return {std::move(plain), std::move(drawn)};
    }

    std::filesystem::path assets_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<GlWindow> gl_;
};

// An edge just outside the picture that a cut copy brings a pixel into view is only seen in the
// second picture: along the border it counts as an edge; the same run inside the picture, or a lone
// wrong pixel at the border, is a change.
TEST(PictureDiffTest, AnEdgeComingInAtTheBorderIsAnEdgeAndTheSamePixelsInsideAreNot) {
    struct Case {
        int x;
        int height;  // of the differing run down column x
        long away;
    };
    for (const Case& c : {Case{19, 3, 0}, Case{0, 3, 0}, Case{10, 3, 3}, Case{19, 1, 1}}) {
        using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
        SurfacePtr a(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        SurfacePtr b(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        SDL_FillRect(a.get(), nullptr, SDL_MapRGBA(a->format, 246, 90, 66, 255));
        SDL_FillRect(b.get(), nullptr, SDL_MapRGBA(b->format, 246, 90, 66, 255));
        const SDL_Rect run{c.x, 8, 1, c.height};
        SDL_FillRect(b.get(), &run, SDL_MapRGBA(b->format, 246, 111, 90, 255));
        const PictureDiff diff = PictureDiff::Compare(a.get(), b.get(), 8, [](int, int, bool) {});
        EXPECT_EQ(diff.differing, c.height) << c.x;
        EXPECT_EQ(diff.awayFromEdges, c.away) << c.x << " " << c.height;
    }
}

TEST_F(GlDrawingTest, AnImageDrawnInPartsLooksLikeTheWholeCopyHoweverItIsPlaced) {
    if (!gl_->ok()) GTEST_SKIP() << gl_->error();
    struct Case {
        const char* what;
        Vec2 position;
        Vec3 scale;
        float rotation;
        bool flipX, flipY;
        Color color;
        Vec2 pivot;
    };
    const Color white = Color::White();
    const Vec2 centre{0.5f, 0.5f};
    const Case cases[] = {
        {"as drawn", {0.3f, 0.2f}, {1, 1, 1}, 0.0f, false, false, white, centre},
        {"mirrored", {0.3f, 0.2f}, {1, 1, 1}, 0.0f, true, false, white, centre},
        {"upside down", {0.3f, 0.2f}, {1, 1, 1}, 0.0f, false, true, white, centre},
        {"negative scale about a corner pivot", {-1.0f, 1.0f}, {-1, 1, 1}, 0.0f, false, false, white, {0.1f, 0.9f}},
        {"turned", {0.0f, 0.0f}, {1, 1, 1}, 35.0f, false, false, white, centre},
        {"turned and mirrored", {0.0f, 0.0f}, {1, 1, 1}, -70.0f, true, false, white, {0.2f, 0.3f}},
        {"half off the left edge", {-5.0f, 0.0f}, {1, 1, 1}, 0.0f, false, false, white, centre},
        {"mirrored across the top edge", {1.0f, 7.5f}, {1, 1, 1}, 0.0f, true, false, white, centre},
        {"larger than the screen", {2.0f, -3.0f}, {4, 4, 1}, 0.0f, false, false, white, centre},
        {"faded", {0.3f, 0.2f}, {1, 1, 1}, 0.0f, false, false, {1, 1, 1, 0.5f}, centre},
        {"tinted", {0.3f, 0.2f}, {1, 1, 1}, 0.0f, false, false, {0.2f, 1.0f, 0.6f, 1.0f}, centre},
        {"small", {0.3f, 0.2f}, {0.15f, 0.2f, 1}, 0.0f, false, false, white, centre},
    };
    Add("backdrop.svg", {0.0f, 0.0f}, {9.0f, 16.0f}, -1);
    for (const Case& c : cases) {
        auto* figure = Add("figure.svg", c.position, {8.0f, 6.0f}, 0, c.pivot);
        figure->transform().SetLocalScale(c.scale);
        figure->transform().SetRotation(c.rotation);
        figure->SetFlipX(c.flipX);
        figure->SetFlipY(c.flipY);
        figure->SetColor(c.color);
        const auto [plain, drawn] = PlainAndDrawn();
        ASSERT_TRUE(plain && drawn) << c.what;
        // Parts share their corners exactly with the whole copy's mapping: at most a rounding apart.
        const PictureDiff diff = PictureDiff::Compare(plain.get(), drawn.get(), 2, [](int, int, bool) {});
        EXPECT_EQ(diff.differing, 0) << c.what << " (largest difference " << diff.largest << ")";
        EXPECT_EQ(gl_->context().stats().culled, 0) << c.what;
        runtime_->scene().Destroy(&figure->gameObject());
        runtime_->Frame();
    }
}

TEST_F(GlDrawingTest, PolygonsOfAGradientAreDrawnAsShapesThatMatchTheirRaster) {
    if (!gl_->ok()) GTEST_SKIP() << gl_->error();
    struct Case {
        const char* what;
        Vec2 position;
        Vec3 scale;
        float rotation;
        Color color;
    };
    const Case cases[] = {
        {"as drawn", {0.0f, 6.0f}, {1, 1, 1}, 0.0f, Color::White()},
        {"mostly below the screen", {1.0f, -4.0f}, {1, 1, 1}, 0.0f, Color::White()},
        {"mirrored", {0.0f, 6.0f}, {-1, 1, 1}, 0.0f, Color::White()},
        {"upside down", {0.0f, -6.0f}, {1, -1, 1}, 0.0f, Color::White()},
        {"turned, tinted and faded", {0.0f, 4.0f}, {0.8f, 0.8f, 1}, 20.0f, {1.0f, 0.6f, 0.8f, 0.7f}},
    };
    Add("backdrop.svg", {0.0f, 0.0f}, {9.0f, 16.0f}, -1);
    for (const Case& c : cases) {
        auto* rays = Add("rays.svg", c.position, {10.0f, 12.0f}, 0, {0.5f, 1.0f});
        rays->transform().SetLocalScale(c.scale);
        rays->transform().SetRotation(c.rotation);
        rays->SetColor(c.color);
        const auto [plain, drawn] = PlainAndDrawn();
        ASSERT_TRUE(plain && drawn) << c.what;
        EXPECT_EQ(gl_->context().stats().shapes, 1) << c.what << ": the rays";
        EXPECT_EQ(gl_->context().stats().copies, 1) << c.what << ": the backdrop";
        std::string where;
        const PictureDiff diff = PictureDiff::Compare(plain.get(), drawn.get(), 4, [&](int x, int y, bool edge) {
            if (!edge && where.size() < 200) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        });
        // The raster smooths the slanted edges, the shapes do not; inside, the colours agree.
        EXPECT_EQ(diff.awayFromEdges, 0) << c.what << ":" << where;
        EXPECT_LT(diff.differing, 180 * 320 / 50) << c.what;
        runtime_->scene().Destroy(&rays->gameObject());
        runtime_->Frame();
    }
}

}  // namespace
