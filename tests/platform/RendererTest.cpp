#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/storage/Assets.h"
#include "platform/drawing/Camera.h"
#include "platform/device/Device.h"
#include "platform/base/Log.h"
#include "platform/drawing/RasterCache.h"
#include "platform/drawing/RenderContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "support/HeadlessGame.h"
#include "support/Picture.h"

using namespace Engine;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(CameraTest, ConvertsBetweenWorldViewportAndScreenAtThePortraitSize) {
    HeadlessGame game;  // 540 × 960
    GameObject* object = game.scene().CreateObject("Camera");
    object->transform().SetPosition({1.0f, 2.0f, 0.0f});
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(8.0f);  // 16 m tall, 9 m wide: 60 pixels per metre
    ASSERT_EQ(Camera::main(), camera);
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);

    struct Case {
        const char* what;
        Vec2 world;
        Vec2 viewport;
        Vec2 screen;
    };
    const Case cases[] = {
        {"centre", {1.0f, 2.0f}, {0.5f, 0.5f}, {270.0f, 480.0f}},
        {"top left corner", {-3.5f, 10.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}},
        {"bottom right corner", {5.5f, -6.0f}, {1.0f, 0.0f}, {540.0f, 960.0f}},
        {"up and right of centre", {2.0f, 6.0f}, {0.5f + 1.0f / 9.0f, 0.75f}, {330.0f, 240.0f}},
        {"off screen below", {1.0f, -14.0f}, {0.5f, -0.5f}, {270.0f, 1440.0f}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, c.what);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, c.what);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport).xy(), c.world, c.what);
        ExpectNear(camera->ScreenToWorldPoint(c.screen).xy(), c.world, c.what);
    }
}

TEST(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
    HeadlessGame game;
    Scene& scene = game.scene();
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = scene.CreateObject("First")->AddComponent<Camera>();
    auto* second = scene.CreateObject("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
}

using Rgb = Picture::Rgb;

bool Close(Rgb a, Rgb b) { return a.Near(b); }

std::string Describe(Rgb c) {
    // Appended: GCC 12 flags "(" + std::to_string(...) falsely (-Wrestrict) in release builds.
    return std::string("(").append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ")
        .append(std::to_string(c.b)).append(")");
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kBackground{51, 102, 153};

// A 180 × 320 headless game over a temporary assets folder of solid-colour sprites, with a camera at
// the origin showing 16 m of height: 20 pixels per metre, the world origin at pixel (90, 160).
class SpriteDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        assets_ = std::filesystem::temp_directory_path() /
                  ("reeldeep-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(assets_ / "sprites");
        WriteSvg("red.svg", R"~(<rect width="64" height="64" fill="#ff0000"/>)~");
        WriteSvg("blue.svg", R"~(<rect width="64" height="64" fill="#0000ff"/>)~");
        WriteSvg("white.svg", R"~(<rect width="64" height="64" fill="#ffffff"/>)~");
        // Red left half, blue right half: shows mirroring and turning.
        WriteSvg("halves.svg", R"~(<rect width="32" height="64" fill="#ff0000"/><rect x="32" width="32" height="64" fill="#0000ff"/>)~");
        WritePng("red.png", 255, 0, 0);
        Assets::SetRoot(assets_);

        RasterCache::SetFolder(assets_ / "cache");
        StartGame();
    }

    // A new run: a new renderer with nothing rasterised yet, the same assets and cache folders.
    void StartGame() {
        runtime_.reset();
        RuntimeOptions options;
        options.headless = true;
        options.width = 180;
        options.height = 320;
        runtime_ = std::make_unique<Runtime>(options);
        auto* camera = scene().CreateObject("Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(8.0f);
        camera->SetBackgroundColor(Color::FromRgba8(51, 102, 153));
    }

    // The context exists from the first draw on.
    RenderContext& context() {
        if (!runtime_->backend().renderContext()) runtime_->backend().Present(scene());
        return *runtime_->backend().renderContext();
    }

    void TearDown() override {
        runtime_.reset();
        RasterCache::SetFolder({});
        Assets::SetRoot({});
        std::filesystem::remove_all(assets_);
    }

    void WriteSvg(const std::string& name, const std::string& body) {
        std::ofstream(assets_ / "sprites" / name)
            << R"~(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)~" << body << "</svg>";
    }

    void WritePng(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
        IMG_SavePNG(surface, (assets_ / "sprites" / name).c_str());
        SDL_FreeSurface(surface);
    }

    Scene& scene() { return runtime_->scene(); }

    SpriteRenderer* AddSprite(const std::string& file, Vec2 position, Vec2 size, int order = 0,
                              Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* object = scene().CreateObject(file);
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite("sprites/" + file, size, pivot));
        renderer->SetSortingOrder(order);
        return renderer;
    }

    std::unique_ptr<Picture> Shoot() {
        const auto file = assets_ / ("shot" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(runtime_->Screenshot(file));
        return std::make_unique<Picture>(file);
    }

    std::filesystem::path assets_;
    std::unique_ptr<Runtime> runtime_;
    int shots_ = 0;
};

TEST_F(SpriteDrawingTest, ScreenshotHasTheFrameSizeAndShowsTheSpriteWhereTheCameraPutsIt) {
    struct Probe {
        int x, y;
        Rgb expected;
    };
    // A 2 m square centred at (2, 3): pixels 110..150 across, 80..120 down.
    const Probe probes[] = {
        {130, 100, kRed}, {112, 82, kRed},   {148, 118, kRed},         // centre and just inside the corners
        {107, 100, kBackground}, {153, 100, kBackground},             // just outside left and right
        {130, 77, kBackground},  {130, 123, kBackground},             // just outside top and bottom
        {20, 300, kBackground},
    };
    for (const char* file : {"red.svg", "red.png"}) {
        auto* sprite = AddSprite(file, {2.0f, 3.0f}, {2.0f, 2.0f});
        const auto picture = Shoot();
        ASSERT_TRUE(picture->loaded());
        EXPECT_EQ(picture->width(), 180);
        EXPECT_EQ(picture->height(), 320);
        for (const Probe& p : probes)
            EXPECT_TRUE(Close(picture->At(p.x, p.y), p.expected))
                << file << " at (" << p.x << ", " << p.y << ") found " << Describe(picture->At(p.x, p.y));
        scene().Destroy(&sprite->gameObject());
        runtime_->Frame();
    }
}

TEST_F(SpriteDrawingTest, ColourTintsAndScaleMirrorsOrTurnsTheImage) {
    struct Case {
        const char* what;
        const char* file;
        Vec3 scale;
        float rotation;
        bool flipX;
        Color color;
        Vec2 pivot;
        Rgb left, right, top, bottom;  // probes half a metre from a 2 m sprite's position at the origin
    };
    const Color white = Color::White();
    const Vec2 centre{0.5f, 0.5f};
    const Vec2 leftEdge{0.0f, 0.5f};
    const Case cases[] = {
        {"as drawn", "halves.svg", {1, 1, 1}, 0.0f, false, white, centre, kRed, kBlue, {}, {}},
        {"negative x scale", "halves.svg", {-1, 1, 1}, 0.0f, false, white, centre, kBlue, kRed, {}, {}},
        {"flipX", "halves.svg", {1, 1, 1}, 0.0f, true, white, centre, kBlue, kRed, {}, {}},
        {"flipX undoes negative x scale", "halves.svg", {-1, 1, 1}, 0.0f, true, white, centre, kRed, kBlue, {}, {}},
        {"left-edge pivot", "halves.svg", {1, 1, 1}, 0.0f, false, white, leftEdge, kBackground, kRed, {}, {}},
        {"negative x scale about a left-edge pivot", "halves.svg", {-1, 1, 1}, 0.0f, false, white, leftEdge,
         kRed, kBackground, {}, {}},
        {"turned a quarter counter-clockwise", "halves.svg", {1, 1, 1}, 90.0f, false, white, centre, {}, {}, kBlue, kRed},
        {"tinted green", "white.svg", {1, 1, 1}, 0.0f, false, {0, 1, 0, 1}, centre, kGreen, kGreen, {}, {}},
    };
    for (const Case& c : cases) {
        auto* sprite = AddSprite(c.file, {0.0f, 0.0f}, {2.0f, 2.0f}, 0, c.pivot);
        sprite->transform().SetLocalScale(c.scale);
        sprite->transform().SetRotation(c.rotation);
        sprite->SetFlipX(c.flipX);
        sprite->SetColor(c.color);
        const auto picture = Shoot();
        const bool horizontal = c.rotation == 0.0f;
        const Rgb first = picture->At(horizontal ? 80 : 90, horizontal ? 160 : 150);
        const Rgb second = picture->At(horizontal ? 100 : 90, horizontal ? 160 : 170);
        EXPECT_TRUE(Close(first, horizontal ? c.left : c.top)) << c.what << ": found " << Describe(first);
        EXPECT_TRUE(Close(second, horizontal ? c.right : c.bottom)) << c.what << ": found " << Describe(second);
        scene().Destroy(&sprite->gameObject());
        runtime_->Frame();
    }
}

TEST_F(SpriteDrawingTest, SortingOrderDecidesWhichOverlappingSpriteShowsThenCreationOrder) {
    struct Case {
        int redOrder, blueOrder;
        Rgb expected;
    };
    const Case cases[] = {{1, 0, kRed}, {0, 1, kBlue}, {-5, -5, kBlue}, {10, -10, kRed}};
    auto* red = AddSprite("red.svg", {0.0f, 0.0f}, {3.0f, 3.0f});
    auto* blue = AddSprite("blue.svg", {0.5f, 0.0f}, {3.0f, 3.0f});
    for (const Case& c : cases) {
        red->SetSortingOrder(c.redOrder);
        blue->SetSortingOrder(c.blueOrder);
        const Rgb seen = Shoot()->At(95, 160);
        EXPECT_TRUE(Close(seen, c.expected))
            << "red " << c.redOrder << ", blue " << c.blueOrder << ": found " << Describe(seen);
    }
}

TEST_F(SpriteDrawingTest, DisabledOrInactiveSpritesAreNotDrawn) {
    auto* red = AddSprite("red.svg", {0.0f, 0.0f}, {3.0f, 3.0f});
    red->SetEnabled(false);
    EXPECT_TRUE(Close(Shoot()->At(90, 160), kBackground));
    red->SetEnabled(true);
    red->gameObject().SetActive(false);
    EXPECT_TRUE(Close(Shoot()->At(90, 160), kBackground));
    red->gameObject().SetActive(true);
    EXPECT_TRUE(Close(Shoot()->At(90, 160), kRed));
}

TEST_F(SpriteDrawingTest, AMissingFileWarnsOnceAndShowsMagentaOnlyInDevelopmentBuilds) {
    const bool wasDevelopment = Device::isDevelopmentBuild();
    LogCapture log;
    AddSprite("nowhere.svg", {0.0f, 0.0f}, {3.0f, 3.0f});
    AddSprite("nowhere.svg", {5.0f, 5.0f}, {1.0f, 1.0f});
    for (bool development : {true, false}) {
        Device::SetDevelopmentBuild(development);
        const Rgb seen = Shoot()->At(90, 160);
        EXPECT_TRUE(Close(seen, development ? kMagenta : kBackground))
            << (development ? "development" : "release") << ": found " << Describe(seen);
    }
    Device::SetDevelopmentBuild(wasDevelopment);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprites/nowhere.svg"), 1);
}

TEST_F(SpriteDrawingTest, ASpritePartlyOnScreenIsDrawnAndOneWhollyOffIsSkipped) {
    // The screen shows x from -4.5 m to 4.5 m and y from -8 m to 8 m.
    struct Case {
        const char* what;
        const char* file;
        Vec2 position;
        Vec2 size;
        bool flipX;
        int x, y;  // a probe on screen
        Rgb expected;
        int copies;
    };
    const Case cases[] = {
        {"across the left edge", "red.svg", {-4.5f, 0.0f}, {2, 2}, false, 5, 160, kRed, 1},
        {"across the right edge", "red.svg", {4.5f, 0.0f}, {2, 2}, false, 175, 160, kRed, 1},
        {"across the top edge", "red.svg", {0.0f, 8.0f}, {2, 2}, false, 90, 5, kRed, 1},
        {"across the bottom edge", "red.svg", {0.0f, -8.0f}, {2, 2}, false, 90, 315, kRed, 1},
        {"over a corner", "red.svg", {-4.5f, 8.0f}, {2, 2}, false, 2, 2, kRed, 1},
        {"one pixel in at the left", "red.svg", {-5.45f, 0.0f}, {2, 2}, false, 0, 160, kRed, 1},
        {"the bitmap across the left edge", "red.png", {-4.5f, 0.0f}, {2, 2}, false, 5, 160, kRed, 1},
        {"its right half in at the left", "halves.svg", {-4.5f, 0.0f}, {2, 2}, false, 5, 160, kBlue, 1},
        {"mirrored, its left half in at the left", "halves.svg", {-4.5f, 0.0f}, {2, 2}, true, 5, 160, kRed, 1},
        {"wider than the screen: red part", "halves.svg", {2.0f, 0.0f}, {20, 20}, false, 120, 160, kRed, 1},
        {"wider than the screen: blue part", "halves.svg", {2.0f, 0.0f}, {20, 20}, false, 140, 160, kBlue, 1},
        {"wider than the screen, mirrored", "halves.svg", {2.0f, 0.0f}, {20, 20}, true, 120, 160, kBlue, 1},
        {"far larger than the screen", "red.svg", {0.0f, 0.0f}, {400, 400}, false, 90, 160, kRed, 1},
        {"just off the left edge", "red.svg", {-5.6f, 0.0f}, {2, 2}, false, 0, 160, kBackground, 0},
        {"far below", "red.svg", {0.0f, -30.0f}, {2, 2}, false, 90, 315, kBackground, 0},
    };
    for (const Case& c : cases) {
        auto* sprite = AddSprite(c.file, c.position, c.size);
        sprite->SetFlipX(c.flipX);
        const auto picture = Shoot();
        const Rgb seen = picture->At(c.x, c.y);
        EXPECT_TRUE(Close(seen, c.expected)) << c.what << ": found " << Describe(seen);
        EXPECT_EQ(context().stats().copies, c.copies) << c.what;
        EXPECT_EQ(context().stats().culled, 1 - c.copies) << c.what;
        scene().Destroy(&sprite->gameObject());
        runtime_->Frame();
    }
}

TEST_F(SpriteDrawingTest, APlainGradientIsDrawnAsShapesThatMatchItsRaster) {
    std::ofstream(assets_ / "sprites" / "band.svg")
        << R"~(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="400" viewBox="0 0 16 400"><defs>)~"
           R"~(<linearGradient id="b" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#37c9d6"/>)~"
           R"~(<stop offset="0.3" stop-color="#137db6"/><stop offset="1" stop-color="#0b2f56" stop-opacity="0.6"/>)~"
           R"~(</linearGradient></defs><rect width="16" height="400" fill="url(#b)"/></svg>)~";
    struct Case {
        const char* what;
        Vec2 position;
        Vec3 scale;
        float rotation;
        Color color;
    };
    const Case cases[] = {
        {"taller and wider than the screen", {0.0f, 4.0f}, {1, 1, 1}, 0.0f, Color::White()},
        {"its top edge on screen", {1.0f, -12.0f}, {1, 1, 1}, 0.0f, Color::White()},
        {"upside down", {0.0f, 4.0f}, {1, -1, 1}, 0.0f, Color::White()},
        {"tinted and faded", {0.0f, 4.0f}, {1, 1, 1}, 0.0f, {1.0f, 0.5f, 0.8f, 0.5f}},
        {"turned", {0.0f, 0.0f}, {0.2f, 0.5f, 1}, 30.0f, Color::White()},
    };
    for (const Case& c : cases) {
        AddSprite("red.svg", {0.0f, 0.0f}, {2.0f, 2.0f});  // something under it shows through the faded part
        auto* band = AddSprite("band.svg", c.position, {24.0f, 30.0f}, 1, {0.5f, 0.0f});
        band->transform().SetLocalScale(c.scale);
        band->transform().SetRotation(c.rotation);
        band->SetColor(c.color);
        context().SetPlainDrawing(true);
        const auto plain = Shoot();
        context().SetPlainDrawing(false);
        const auto shapes = Shoot();
        EXPECT_EQ(context().stats().shapes, 1) << c.what;
        int worst = 0;
        long differing = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 180; ++x) {
                const Rgb a = plain->At(x, y);
                const Rgb b = shapes->At(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                differing += d > 3;
            }
        // Turned, its long edges are resampled differently; nowhere else may it differ.
        EXPECT_LE(differing, c.rotation == 0.0f ? 0 : 320 * 4) << c.what << " (largest difference " << worst << ")";
        for (auto* object : scene().FindObjectsOfType<SpriteRenderer>()) scene().Destroy(&object->gameObject());
        runtime_->Frame();
    }
}

TEST_F(SpriteDrawingTest, ARasterIsKeptOnDiskForTheNextRunAndADamagedEntryIsRebuilt) {
    const auto drawRed = [this](const char* what) {
        AddSprite("red.svg", {0.0f, 0.0f}, {3.0f, 3.0f});
        const Rgb seen = Shoot()->At(90, 160);
        EXPECT_TRUE(Close(seen, kRed)) << what << ": found " << Describe(seen);
    };
    const uint64_t writes = RasterCache::writes();
    const uint64_t hits = RasterCache::hits();
    drawRed("first run");
    EXPECT_EQ(RasterCache::writes(), writes + 1) << "rasterised once and kept";
    EXPECT_EQ(RasterCache::hits(), hits);

    StartGame();
    drawRed("second run");
    EXPECT_EQ(RasterCache::writes(), writes + 1) << "not rasterised again";
    EXPECT_EQ(RasterCache::hits(), hits + 1);

    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(assets_ / "cache")) entries.push_back(entry.path());
    ASSERT_EQ(entries.size(), 1u);
    {
        std::fstream file(entries[0], std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(200);
        file.put('\x5a');
    }
    StartGame();
    drawRed("after the entry was damaged");
    EXPECT_EQ(RasterCache::writes(), writes + 2) << "the damaged entry was rasterised anew";
    EXPECT_EQ(RasterCache::hits(), hits + 1);

    StartGame();
    drawRed("after the rebuild");
    EXPECT_EQ(RasterCache::hits(), hits + 2) << "the rebuilt entry is good";
}

TEST(AssetsTest, ReadTextReadsFilesOfTheAssetsFolderOnly) {
    const auto root = std::filesystem::temp_directory_path() / ("reeldeep-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "tuning" / "folder");
    std::ofstream(root / "tuning" / "fish.json") << "{\"kinds\": []}\n";
    std::ofstream(root / "tuning" / "empty.csv");
    Assets::SetRoot(root);

    struct Case {
        const char* path;
        bool found;
        std::string text;
    };
    const Case cases[] = {
        {"tuning/fish.json", true, "{\"kinds\": []}\n"},
        {"tuning/empty.csv", true, ""},
        {"tuning/missing.json", false, ""},
        {"tuning/folder", false, ""},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(Assets::ReadText(c.path, text), c.found) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    EXPECT_EQ(Assets::Path("tuning/fish.json"), root / "tuning" / "fish.json");

    Assets::SetRoot({});
    std::filesystem::remove_all(root);
    EXPECT_EQ(Assets::Root(), std::getenv("REELDEEP_ASSETS") ? std::getenv("REELDEEP_ASSETS") : REELDEEP_ASSETS_DIR);
}

}  // namespace
