/*
 * Follows text from the choice of font to pixels on the screen: which face has a glyph, how wide a
 * string is, where it breaks into lines, how rendered lines are kept as textures, and how a label
 * places and colours them. Widths are measured with Fonts at run time, not written down, so
 * wrapping cases adapt to the installed fonts. Font paths and the environment variable are shared
 * by the whole process, so tests that change them use a fixture that resets them. The label tests
 * run a small game, save a screenshot and count its pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/drawing/Camera.h"
#include "platform/drawing/Fonts.h"
#include "platform/base/Log.h"
#include "platform/drawing/RenderContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/drawing/TextLabel.h"
#include "platform/drawing/TextTextures.h"
#include "platform/scene/Transform.h"
#include "support/Picture.h"

using namespace Engine;

namespace {

constexpr int kSize = 20;

// The alpha of the rendered line's pixels in columns [x0, x1) that are more than half covered.
int CoveredPixels(SDL_Surface* line, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < line->h; ++y) {
        // The pitch is in bytes and may be larger than the visible row, so the row is found before
        // the cast to pixels. The count takes alpha from the top byte of each 32-bit pixel.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
        // The range is clamped to the surface, so measured columns beyond its edge are not read.
        for (int x = std::max(0, x0); x < std::min(line->w, x1); ++x)
            if ((row[x] >> 24) > 128) ++n;
    }
    return n;
}

std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) lines.push_back(line.text);
    return lines;
}

TEST(TextFontsTest, EachGlyphComesFromTheFaceThatHasIt) {
    struct Case {
        const char* what;
        char32_t glyph;
        bool bold;
        FontFace face;
    };
    // Bold moves Latin and Cyrillic to the Bold face, but a Chinese glyph is expected from Cjk
    // either way.
    const Case cases[] = {
        {"Latin", U'A', false, FontFace::Regular},
        {"Cyrillic", U'Ж', false, FontFace::Regular},
        {"Greek", U'Ω', false, FontFace::Regular},
        {"Chinese", U'鱼', false, FontFace::Cjk},
        {"full-width comma", U'，', false, FontFace::Cjk},
        {"bold Latin", U'A', true, FontFace::Bold},
        {"bold Cyrillic", U'Й', true, FontFace::Bold},
        {"bold Chinese", U'鱼', true, FontFace::Cjk},
    };
    for (const Case& c : cases) EXPECT_EQ(Fonts::FaceForGlyph(c.glyph, c.bold), c.face) << c.what;
}

TEST(TextFontsTest, MixedScriptsMeasureAndRenderEveryPart) {
    const std::string before = "ПОЙМАЛ ";
    const std::string mixed = before + "鱼 Ωμέγα";
    // The widths of growing prefixes mark where each script begins and ends in the rendered line,
    // so the pixel counts below can look at one script at a time.
    const int widthBefore = Fonts::Width(before, kSize, false);
    const int widthToFish = Fonts::Width(before + "鱼", kSize, false);
    EXPECT_GT(widthBefore, 0);
    EXPECT_GT(widthToFish - widthBefore, kSize / 2) << "the Chinese character takes room";
    EXPECT_GT(Fonts::Width(mixed, kSize, false), widthToFish) << "the Greek after it too";

    SDL_Surface* line = Fonts::RenderLine(mixed, kSize, false);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->h, Fonts::LineHeight(kSize, false));
    EXPECT_GT(CoveredPixels(line, 0, widthBefore), 0) << "Cyrillic drawn";
    EXPECT_GT(CoveredPixels(line, widthBefore, widthToFish), 0) << "Chinese drawn between the Cyrillic and the Greek";
    EXPECT_GT(CoveredPixels(line, widthToFish, line->w), 0) << "Greek drawn";
    // The surface returned by RenderLine belongs to the caller.
    SDL_FreeSurface(line);

    // A line of spaces gives no surface at all, so callers have to expect null for text that is
    // not empty.
    EXPECT_EQ(Fonts::RenderLine("   ", kSize, false), nullptr);
    EXPECT_EQ(Fonts::Width("", kSize, false), 0);
}

TEST(TextFontsTest, LayoutBreaksLinesWhereTheLanguageAllows) {
    const auto width = [](const char* text) { return Fonts::Width(text, kSize, false); };
    struct Case {
        const char* what;
        const char* text;
        // 0 turns wrapping off, and just the line breaks in the text split it.
        int wrapWidth;
        std::vector<std::string> lines;
    };
    // The extra pixel in the widths gives the measured text a little slack. In the punctuation row
    // 钓鱼 would fit, but the comma may not begin a line, so 鱼 moves down with it: 钓, then 鱼，, then
    // 好.
    const Case cases[] = {
        {"no wrapping: only at line breaks", "tap to\ncast", 0, {"tap to", "cast"}},
        {"after a space, dropping it", "tap to cast", width("tap to") + 1, {"tap to", "cast"}},
        {"between Chinese characters", "深海钓鱼", width("深海") + 1, {"深海", "钓鱼"}},
        {"never before closing punctuation", "钓鱼，好", width("钓鱼") + 1, {"钓", "鱼，", "好"}},
        {"Latin next to Chinese", "Go钓鱼", width("Go钓") + 1, {"Go钓", "鱼"}},
        {"an empty line stays", "a\n\nb", 0, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = Fonts::Layout(c.text, kSize, false, c.wrapWidth);
        EXPECT_EQ(Lines(layout), c.lines) << c.what;
        EXPECT_FALSE(layout.cutWords) << c.what;
        // An empty line counts with its full height, so "a\n\nb" is three line heights tall.
        EXPECT_EQ(layout.height(), static_cast<int>(c.lines.size()) * Fonts::LineHeight(kSize, false)) << c.what;
        if (c.wrapWidth > 0) {
            for (const TextLine& line : layout.lines) EXPECT_LE(line.width, c.wrapWidth) << c.what << ": " << line.text;
        }
    }
}

TEST(TextFontsTest, AWordWiderThanTheLineIsCutBetweenLetters) {
    // The limit is exactly the width of five letters, with no slack, so a line just as wide as the
    // limit still has to fit.
    const int wrap = Fonts::Width("Unbel", kSize, false);
    const TextLayout layout = Fonts::Layout("Unbelievable catch", kSize, false, wrap);
    EXPECT_TRUE(layout.cutWords);
    ASSERT_GE(layout.lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, wrap) << line.text;
        // A cut that took no letter would leave the rest as long as before, so each line has to
        // carry something.
        EXPECT_FALSE(line.text.empty());
        joined += line.text;
    }
    // No letter may be lost or doubled at a cut; just the space between the words is dropped.
    EXPECT_EQ(joined, "Unbelievablecatch");
}

class TextMissingFontTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well. A path or variable left set would change the fonts of
    // every later test in this process.
    void TearDown() override {
        Fonts::SetFontPath(FontFace::Regular, {});
        Fonts::SetFontPath(FontFace::Cjk, {});
        unsetenv("REELDEEP_FONT_REGULAR");
    }
};

TEST_F(TextMissingFontTest, AMissingFileIsReportedOnceAndItsGlyphsFallToTheNextFace) {
    LogCapture log;
    Fonts::SetFontPath(FontFace::Regular, "/nonexistent/DejaVuSans.ttf");
    EXPECT_FALSE(Fonts::IsAvailable(FontFace::Regular));
    EXPECT_EQ(Fonts::FaceForGlyph(U'A', false), FontFace::Cjk);
    EXPECT_GT(Fonts::Width("Catch", kSize, false), 0);
    // Asking for a second size must not bring a second warning: the count below is still one.
    EXPECT_GT(Fonts::Width("Catch", kSize + 1, false), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "/nonexistent/DejaVuSans.ttf"), 1);
    // The warning also names the environment variable through which another file can be chosen.
    EXPECT_TRUE(log.Contains("REELDEEP_FONT_REGULAR"));

    Fonts::SetFontPath(FontFace::Cjk, "/nonexistent/wqy.ttc");
    // With neither face available, measuring, rendering and layout give 0, null and a width of 0
    // instead of failing.
    EXPECT_EQ(Fonts::Width("Catch 鱼", kSize, false), 0);
    EXPECT_EQ(Fonts::RenderLine("Catch 鱼", kSize, false), nullptr);
    EXPECT_EQ(Fonts::Layout("Catch 鱼", kSize, false, 50).width, 0);
}

TEST_F(TextMissingFontTest, ThePathComesFromTheSetterThenTheEnvironmentThenTheDefault) {
    // Each step adds a stronger source while the weaker one stays set, which shows the order of
    // precedence. A value already in the environment when the test starts would fail this first
    // check. Just the chosen path is compared, so the files need not exist.
    EXPECT_EQ(Fonts::FontPath(FontFace::Regular), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    setenv("REELDEEP_FONT_REGULAR", "/opt/fonts/Other.ttf", 1);
    EXPECT_EQ(Fonts::FontPath(FontFace::Regular), "/opt/fonts/Other.ttf");
    Fonts::SetFontPath(FontFace::Regular, "/opt/fonts/Chosen.ttf");
    EXPECT_EQ(Fonts::FontPath(FontFace::Regular), "/opt/fonts/Chosen.ttf");
}

// A software renderer of its own, drawn frame by frame without a scene camera.
class TextTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        context_ = std::make_unique<RenderContext>(sdl_);
        textures_ = std::make_unique<TextTextures>(scene_);
    }
    // Taken down in reverse: the cache and the context work with the renderer and go first, and
    // the software renderer draws into the surface, so the surface goes last.
    void TearDown() override {
        textures_.reset();
        context_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    void NextFrame() { context_->BeginFrame(nullptr); }

    // Declared before textures_, which is built from it, so it is also destroyed later.
    Scene scene_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<TextTextures> textures_;
};

TEST_F(TextTexturesTest, ALineIsRasterisedOncePerSizeAndFreedWhenNoLongerDrawn) {
    NextFrame();
    const auto first = textures_->Line(*context_, "Coins 120", kSize, false);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(first.height, Fonts::LineHeight(kSize, false));
    EXPECT_EQ(textures_->Line(*context_, "Coins 120", kSize, false).texture, first.texture);
    EXPECT_NE(textures_->Line(*context_, "Coins 120", kSize, true).texture, first.texture);
    EXPECT_NE(textures_->Line(*context_, "Coins 120", kSize + 2, false).texture, first.texture);
    // Regular, bold and the larger size are three entries; the repeated request added none.
    EXPECT_EQ(textures_->size(), 3u);

    // A score that changes every frame leaves its old values behind only for a while.
    for (int frame = 0; frame < 600; ++frame) {
        NextFrame();
        textures_->Line(*context_, "Coins 120", kSize, false);
        textures_->Line(*context_, "Coins " + std::to_string(frame), kSize, false);
    }
    // If nothing were freed, 602 lines would be held: the three from above and 599 new scores, as
    // "Coins 120" comes up again. No scene frame runs here, so the BeginFrame and Line calls must
    // be enough to drop old lines.
    EXPECT_LT(textures_->size(), 300u);
    EXPECT_EQ(textures_->Line(*context_, "Coins 120", kSize, false).texture, first.texture) << "drawn every frame: kept";
}

// A 200 × 200 headless game on black with 20 pixels per world unit: the origin at pixel (100, 100).
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions options;
        options.width = 200;
        options.height = 200;
        runtime_ = std::make_unique<Runtime>(options);
        auto* camera = runtime_->scene().CreateObject("Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(Color::Black());
        label_ = runtime_->scene().CreateObject("Label")->AddComponent<TextLabel>();
        label_->SetText("HHHH");
        label_->SetCharacterSize(1.0f);
    }
    void TearDown() override {
        runtime_.reset();
        std::filesystem::remove(file_);
    }
    std::unique_ptr<Picture> Shoot() {
        // EXPECT is needed here, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(runtime_->Screenshot(file_));
        return std::make_unique<Picture>(file_);
    }

    // The process id keeps test programs that run at the same time from overwriting each other's
    // picture.
    std::filesystem::path file_ =
        std::filesystem::temp_directory_path() / ("reeldeep-label-" + std::to_string(::getpid()) + ".png");
    std::unique_ptr<Runtime> runtime_;
    TextLabel* label_ = nullptr;
};

TEST_F(TextLabelTest, TheAlignmentSaysWhichSideOfItsPositionTheTextIs) {
    // No colour is set in this test, so it counts on the label's default colour having a strong
    // red part.
    const auto lit = [](Picture::Rgb c) { return c.r > 128; };
    struct Case {
        const char* what;
        TextAlign align;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {"left aligned starts at the position", TextAlign::Left, false, true},
        {"centred spans it", TextAlign::Center, true, true},
        {"right aligned ends at it", TextAlign::Right, true, false},
    };
    for (const Case& c : cases) {
        label_->SetAlignment(c.align);
        const auto picture = Shoot();
        // The position is at column 100; two columns on either side are left out so that a
        // softened glyph edge does not count as the wrong side. The rows below are treated alike:
        // the line spans 90 to 110, and 88 to 112 is allowed.
        EXPECT_EQ(picture->Count(0, 0, 98, 200, lit) > 0, c.left) << c.what;
        EXPECT_EQ(picture->Count(102, 0, 200, 200, lit) > 0, c.right) << c.what;
        EXPECT_EQ(picture->Count(0, 0, 200, 88, lit) + picture->Count(0, 112, 200, 200, lit), 0)
            << c.what << ": one line of 20 pixels, centred on the position";
    }
}

TEST_F(TextLabelTest, ColourTintsTheGlyphsAndAlphaFadesThem) {
    label_->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    auto picture = Shoot();
    EXPECT_GT(picture->Count(0, 0, 200, 200, [](Picture::Rgb c) { return c.g > 200 && c.r < 30 && c.b < 30; }), 20);

    label_->SetColor({0.0f, 1.0f, 0.0f, 0.5f});
    picture = Shoot();
    // Half alpha over black turns full green into about 128, which lies between the two limits of
    // 100 and 140.
    EXPECT_EQ(picture->Count(0, 0, 200, 200, [](Picture::Rgb c) { return c.g > 140; }), 0) << "half faded";
    EXPECT_GT(picture->Count(0, 0, 200, 200, [](Picture::Rgb c) { return c.g > 100; }), 20);

    label_->SetColor({0.0f, 1.0f, 0.0f, 0.0f});
    picture = Shoot();
    EXPECT_EQ(picture->Count(0, 0, 200, 200, [](Picture::Rgb c) { return c.g > 0; }), 0) << "gone";
}

}  // namespace
