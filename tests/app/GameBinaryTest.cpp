#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/Process.h"

namespace {

class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("reeldeep-bin-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    ProcessResult Game(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (folder / "data").string()});
        return RunProcess(REELDEEP_BINARY, args);
    }

    std::filesystem::path folder;
};

TEST_F(GameBinaryTest, AHeadlessRunOfSomeFramesEndsWell) {
    const ProcessResult run = Game({"--headless", "--frames", "120"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "save.db")) << "quitting normally saves";
}

TEST_F(GameBinaryTest, AScreenshotIsAPictureOfTheGame) {
    const auto png = folder / "shot.png";
    const ProcessResult run = Game({"--headless", "--frames", "10", "--screenshot", png.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    std::set<uint32_t> colours;
    for (int y = 0; y < image->h; y += 16)
        for (int x = 0; x < image->w; x += 16)
            colours.insert(static_cast<const uint32_t*>(image->pixels)[y * (image->pitch / 4) + x]);
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 20u) << "sky, shore and water, not one flat colour";
}

TEST_F(GameBinaryTest, ABadOptionExitsWithTwoAndOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "-3"}, "--seed"},
        {{"--screenshot", "shot.bmp"}, "--screenshot"},
        {{"--headless=yes"}, "--headless"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunProcess(REELDEEP_BINARY, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(GameBinaryTest, HelpListsTheOptions) {
    const ProcessResult run = RunProcess(REELDEEP_BINARY, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--dev", "--data-dir", "--screenshot"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
