/*
 * Feeds encoded pictures to PictureDecoder and checks the error, size and sprite that come back,
 * then draws a decoded picture and reads the pixels from a screenshot. The inputs are made on the
 * spot: Encode produces real PNG or JPEG bytes, and WithClaimedSize or a cut string damages them
 * in one chosen way. This separates refusals based on the header from failures of the decoding
 * itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Picture.h"
#include "platform/drawing/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/device/PictureDecoder.h"

using namespace Engine;

namespace {

// Encoded bytes of a width × height picture of one colour, as a server would send them.
std::string Encode(int width, int height, SDL_Color colour, bool jpeg = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, 255));
    // SDL_image writes to a file here, so the bytes take a detour through the temporary folder.
    // The process id keeps test processes that run side by side from overwriting each other's
    // picture.
    const auto file = std::filesystem::temp_directory_path() / ("reeldeep-picture-" + std::to_string(::getpid()));
    if (jpeg)
        IMG_SaveJPG(surface, file.c_str(), 90);
    else
        IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    return bytes.str();
}

// The same PNG with its header claiming another size (the CRC no longer matches, which a decoder
// would only notice once it started).
std::string WithClaimedSize(std::string png, uint32_t width, uint32_t height) {
    // A PNG has an 8-byte signature, then the header chunk's length and type, 4 bytes each; width
    // starts at byte 16 and height at byte 20, highest byte first. 100000 is 0x000186A0 and is
    // written as 00 01 86 A0. The string must hold at least 24 bytes.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

TEST(PictureDecoderTest, MeasuresBeforeDecodingAndRefusesWhatIsTooLargeOrBroken) {
    const std::string png = Encode(40, 20, {255, 0, 0, 255});
    const std::string jpeg = Encode(30, 60, {0, 0, 255, 255}, true);
    PictureLimits tight;
    tight.maxBytes = 64;
    PictureLimits narrow;
    narrow.maxSide = 32;
    using Error = PictureDecoder::Error;
    struct Case {
        const char* what;
        std::string bytes;
        PictureLimits limits;
        Error error;
        int width, height;
    };
    // A PNG's header chunk ends at byte 33. Cutting at 20 loses the height, so the size cannot be
    // read; cutting at 40 leaves the size readable and only decoding fails. The JPEG of four bytes
    // is a start marker followed at once by the end marker. 4096 × 4097 is one row beyond a 4096
    // square. Refused pictures report 0 × 0, even where the header names a size.
    const Case cases[] = {
        {"PNG", png, {}, Error::None, 40, 20},
        {"JPEG", jpeg, {}, Error::None, 30, 60},
        {"nothing", "", {}, Error::Empty, 0, 0},
        {"over the byte cap", png, tight, Error::TooManyBytes, 0, 0},
        {"wider than allowed", png, narrow, Error::TooLarge, 0, 0},
        {"a header claiming 100000 × 100000", WithClaimedSize(png, 100000, 100000), {}, Error::TooLarge, 0, 0},
        {"a header claiming 4096 × 4097", WithClaimedSize(png, 4096, 4097), {}, Error::TooLarge, 0, 0},
        {"a header claiming 0 × 20", WithClaimedSize(png, 0, 20), {}, Error::BadHeader, 0, 0},
        {"a PNG cut inside its header", png.substr(0, 20), {}, Error::BadHeader, 0, 0},
        {"a JPEG without a frame header", std::string("\xFF\xD8\xFF\xD9", 4), {}, Error::BadHeader, 0, 0},
        {"a PNG cut after its header", png.substr(0, 40), {}, Error::Undecodable, 0, 0},
        {"an SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>", {}, Error::UnknownFormat, 0, 0},
        {"text", "not found", {}, Error::UnknownFormat, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureDecoder::Picture picture = PictureDecoder::Decode(c.bytes, "test", 1.0f, c.limits);
        EXPECT_EQ(picture.error, c.error) << PictureDecoder::ErrorName(picture.error);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.sprite.empty(), !picture.ok());
    }
    // The third argument is the sprite's height: 2 units for 20 pixels makes the 40 pixels of
    // width 4 units.
    const PictureDecoder::Picture wide = PictureDecoder::Decode(png, "wide", 2.0f);
    EXPECT_FLOAT_EQ(wide.sprite.size().x, 4.0f) << "as wide as the picture keeps its shape";
    EXPECT_FLOAT_EQ(wide.sprite.size().y, 2.0f);
    // The name and the size differ from the first call, so it is the bytes that decide which
    // record is used.
    EXPECT_EQ(PictureDecoder::Decode(png, "again").sprite.file(), wide.sprite.file())
        << "the same bytes downloaded again share one record";
}

TEST(PictureDecoderTest, ADecodedPictureDrawsLikeAnyOtherSprite) {
    RuntimeOptions options;
    options.headless = true;
    options.width = 180;
    options.height = 320;
    Runtime runtime(options);
    auto* camera = runtime.scene().CreateObject("Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(8.0f);
    camera->SetBackgroundColor(Color::FromRgba8(0, 0, 0));
    const PictureDecoder::Picture picture = PictureDecoder::Decode(Encode(16, 16, {0, 200, 0, 255}), "green", 4.0f);
    ASSERT_TRUE(picture.ok());
    runtime.scene().CreateObject("picture")->AddComponent<SpriteRenderer>()->SetSprite(picture.sprite);
    runtime.Frame();

    const auto shot =
        std::filesystem::temp_directory_path() / ("reeldeep-picture-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(runtime.Screenshot(shot));
    // This Picture is the test helper that reads an image file, not PictureDecoder::Picture. It
    // has loaded the file by the time the screenshot is removed.
    const Picture drawn(shot);
    std::filesystem::remove(shot);
    ASSERT_TRUE(drawn.loaded());
    // Neither object is given a position, so the picture lies in the middle of the view, pixel
    // (90, 160) of 180 × 320. The point (10, 10) near the corner is outside it and shows the black
    // background.
    EXPECT_TRUE(drawn.At(90, 160).Near({0, 200, 0})) << "the middle of the screen shows the picture";
    EXPECT_TRUE(drawn.At(10, 10).Near({0, 0, 0}));
}

}  // namespace
