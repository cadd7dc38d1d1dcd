/*
 * Checks that a frame can be drawn by repeating only the parts that differ from the last one.
 * Tests describe frames as lists of draw commands; `ChangedAreas` compares two lists and returns
 * rectangles, and the fixture issues the second list inside those over the first picture, then
 * compares the result pixel by pixel with a full drawing on another renderer. The remaining tests
 * cover the rules this relies on: texture ids that outlast addresses, textures that change in
 * place, a limit on the number of areas, and a change of output size.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/DrawCommands.h"

using namespace Engine;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;

// Two frames of draw calls on a software renderer: drawing the second one only in the areas where
// it differs from the first, over the first one's picture, must give the picture of drawing all of
// it; and where nothing differs, nothing is drawn again.
class DrawCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (SDL_Surface*& s : surfaces_) s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        // Software renderers draw straight into these surfaces, so the tests can read the finished
        // pixels from memory.
        for (int i = 0; i < 2; ++i) renderers_[i] = SDL_CreateSoftwareRenderer(surfaces_[i]);
        ASSERT_TRUE(renderers_[0] && renderers_[1]) << SDL_GetError();
        // A texture belongs to the renderer that made it, so each renderer needs its own copy of
        // both pictures.
        for (int i = 0; i < 2; ++i) {
            // The same pictures on both renderers: a soft-edged disc and a striped square.
            SDL_Surface* disc = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const int d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
                    // Opaque within 8 pixels of the centre, partly clear up to 12 and empty
                    // beyond: (12, 12) gives d = 0 and alpha 255, (2, 12) gives 100 and 120, (0,
                    // 0) gives 288 and 0. The soft rim makes a region that is drawn twice without
                    // being cleared show up as a wrong colour.
                    const Uint8 a = d < 64 ? 255 : d < 144 ? 120 : 0;
                    static_cast<Uint32*>(disc->pixels)[y * 24 + x] = SDL_MapRGBA(disc->format, 250, 200, 40, a);
                    // The stripes fill the 16 by 16 corner of the same loop. Their red changes
                    // every 4 columns: 230 for x from 0 to 3, 20 for 4 to 7.
                    if (x < 16 && y < 16)
                        static_cast<Uint32*>(stripes->pixels)[y * 16 + x] =
                            SDL_MapRGBA(stripes->format, (x / 4) % 2 ? 20 : 230, 90, 160, 255);
                }
            discs_[i] = SDL_CreateTextureFromSurface(renderers_[i], disc);
            stripes_[i] = SDL_CreateTextureFromSurface(renderers_[i], stripes);
            SDL_SetTextureBlendMode(discs_[i], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(discs_[i], SDL_ScaleModeLinear);
            SDL_FreeSurface(disc);
            SDL_FreeSurface(stripes);
        }
    }
    void TearDown() override {
        // Destroying a renderer also frees its textures, so these are not destroyed one by one.
        // The renderers go before the surfaces they draw into.
        for (SDL_Renderer* r : renderers_)
            if (r) SDL_DestroyRenderer(r);
        for (SDL_Surface* s : surfaces_) SDL_FreeSurface(s);
    }

    // A frame's calls, given the pictures of the renderer they are made for.
    struct Frame {
        // The textures are passed in because the same calls are recorded once for each renderer,
        // with that renderer's own pictures.
        std::function<void(DrawCommands&, SDL_Texture* disc, SDL_Texture* stripes)> calls;
    };

    static DrawCommand Clear(Uint8 r, Uint8 g, Uint8 b) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clear;
        c.r = r, c.g = g, c.b = b, c.a = 255;
        return c;
    }
    static DrawCommand Fill(SDL_FRect rect, SDL_Color color, int blend = SDL_BLENDMODE_BLEND) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.target = rect;
        c.r = color.r, c.g = color.g, c.b = color.b, c.a = color.a;
        c.blend = blend;
        return c;
    }
    static DrawCommand Copy(SDL_Texture* texture, SDL_FRect target, Uint8 alpha = 255, double angle = 0.0, int flip = 0) {
        DrawCommand c;
        // A turn or a mirroring needs the extended copy; anything else is recorded as a plain one,
        // so the tests reach both kinds.
        c.kind = angle != 0.0 || flip ? DrawCommand::Kind::CopyEx : DrawCommand::Kind::Copy;
        c.texture = texture;
        // The id goes into the command next to the pointer, since a pointer alone cannot tell a
        // texture from a later one at the same address.
        c.textureId = DrawCommands::IdOf(texture);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        c.source = {0, 0, w, h};
        c.target = target;
        c.a = alpha;
        c.blend = SDL_BLENDMODE_BLEND;
        c.scaleMode = SDL_ScaleModeLinear;
        c.angle = angle;
        // The turning point is measured from the target's corner, not from the output's: a 24 by
        // 24 target turns about (12, 12).
        c.center = {target.w * 0.5f, target.h * 0.5f};
        c.flip = static_cast<uint8_t>(flip);
        return c;
    }
    static void Triangle(DrawCommands& list, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Geometry;
        command.blend = SDL_BLENDMODE_BLEND;
        const SDL_Vertex v[3] = {{a, color, {0, 0}}, {b, color, {0, 0}}, {c, color, {0, 0}}};
        list.Add(command, v, 3);
    }

    // Draws `before` whole on renderer 0, then `now` in its changed areas over it; `now` whole on
    // renderer 1. Returns the changed areas; the pictures must be the same.
    std::vector<SDL_Rect> Check(const Frame& before, const Frame& now, const std::string& what) {
        DrawCommands first[2], second[2];
        for (int i = 0; i < 2; ++i) {
            first[i].Reset(kWidth, kHeight);
            second[i].Reset(kWidth, kHeight);
            // Both lists are recorded for both renderers, but only those of renderer 0 are
            // compared with each other. They name the same textures, so a difference in ids there
            // means a different picture.
            before.calls(first[i], discs_[i], stripes_[i]);
            now.calls(second[i], discs_[i], stripes_[i]);
        }
        for (size_t k = 0; k < first[0].size(); ++k) first[0].Issue(renderers_[0], k, nullptr);
        const std::vector<SDL_Rect> areas = ChangedAreas(first[0], second[0], true);
        // Inside an area each command that touches it is issued again in the list's order,
        // unchanged ones included. The clear wipes what was there, and blended commands need
        // everything beneath them redrawn first; drawing just the changed command would blend it
        // over the old picture.
        for (const SDL_Rect& area : areas)
            for (size_t k = 0; k < second[0].size(); ++k)
                if (SDL_HasIntersection(&second[0][k].bounds, &area)) second[0].Issue(renderers_[0], k, &area);
        for (size_t k = 0; k < second[1].size(); ++k) second[1].Issue(renderers_[1], k, nullptr);
        // Takes away the clip of the last area, so that renderer 0 is left drawing on its whole
        // output.
        SDL_RenderSetClipRect(renderers_[0], nullptr);
        int differing = 0;
        std::string where;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto at = [&](int i) { return static_cast<Uint32*>(surfaces_[i]->pixels)[y * kWidth + x]; };
                // Pixels must match exactly, alpha included. The first five places that differ go
                // into the failure message and the rest are only counted.
                if (at(0) == at(1)) continue;
                if (++differing <= 5) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ(differing, 0) << what << ":" << where;
        return areas;
    }

    // Adds up the areas one by one, so a part covered by two of them would count twice. The full
    // output is 160 * 240 = 38400.
    static int64_t Area(const std::vector<SDL_Rect>& areas) {
        int64_t sum = 0;
        for (const SDL_Rect& a : areas) sum += static_cast<int64_t>(a.w) * a.h;
        return sum;
    }

    SDL_Surface* surfaces_[2] = {};
    SDL_Renderer* renderers_[2] = {};
    SDL_Texture* discs_[2] = {};
    SDL_Texture* stripes_[2] = {};
};

TEST_F(DrawCommandsTest, DrawingOnlyWhereTheFramesDifferGivesTheWholePicture) {
    // A scene of a backdrop, a disc and stripes over it and a triangle; each case changes one thing.
    struct Scene {
        SDL_Color background{10, 40, 90, 255};
        SDL_FRect disc{30, 40, 24, 24};
        Uint8 discAlpha = 255;
        double discAngle = 0.0;
        int discFlip = 0;
        bool stripesOverDisc = true;
        SDL_FRect stripes{40, 50, 32, 32};
        bool stripesAsDisc = false;  // the stripes' place drawn with the other picture
        float triangleX = 100.0f;
        bool offScreen = false;  // one more copy, wholly outside the output
    };
    const auto frame = [](Scene s) {
        // The scene is captured by value because the frame's calls run after this function has
        // returned and its parameter is gone.
        return Frame{[s](DrawCommands& list, SDL_Texture* disc, SDL_Texture* stripes) {
            list.Add(Clear(s.background.r, s.background.g, s.background.b));
            list.Add(Fill({0, 150, kWidth, 90}, {30, 120, 60, 200}));
            const DrawCommand d = Copy(disc, s.disc, s.discAlpha, s.discAngle, s.discFlip);
            const DrawCommand t = Copy(s.stripesAsDisc ? disc : stripes, s.stripes, 200);
            if (s.stripesOverDisc) list.Add(d), list.Add(t);
            else list.Add(t), list.Add(d);
            Triangle(list, {s.triangleX, 100}, {s.triangleX + 40, 180}, {s.triangleX - 30, 200}, {255, 255, 255, 128});
            if (s.offScreen) list.Add(Copy(disc, {-100, -100, 24, 24}));
        }};
    };
    const Scene base;
    EXPECT_TRUE(Check(frame(base), frame(base), "the same frame").empty()) << "nothing is drawn again";

    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool whole;  // the change reaches over the whole output
    };
    const Case cases[] = {
        {"the disc moved", [](Scene& s) { s.disc.x += 9.5f; }, false},
        {"the disc faded", [](Scene& s) { s.discAlpha = 120; }, false},
        {"the disc turned", [](Scene& s) { s.discAngle = 30.0; }, false},
        {"the disc mirrored", [](Scene& s) { s.discFlip = SDL_FLIP_HORIZONTAL; }, false},
        {"the stripes went under the disc", [](Scene& s) { s.stripesOverDisc = false; }, false},
        {"another picture in the stripes' place", [](Scene& s) { s.stripesAsDisc = true; }, false},
        {"the triangle moved", [](Scene& s) { s.triangleX = 60.0f; }, false},
        {"the background changed", [](Scene& s) { s.background = {200, 10, 10, 255}; }, true},
        {"a copy off the output", [](Scene& s) { s.offScreen = true; }, false},
    };
    for (const Case& c : cases) {
        Scene changed = base;
        c.change(changed);
        const std::vector<SDL_Rect> areas = Check(frame(base), frame(changed), c.what);
        // This copy ends at -100 + 24 = -76, left of and above the output. The lists differ but no
        // visible pixel does, so there must be no area at all, and the checks that expect one are
        // skipped.
        if (std::string(c.what) == "a copy off the output") {
            EXPECT_TRUE(areas.empty()) << c.what;
            continue;
        }
        EXPECT_FALSE(areas.empty()) << c.what;
        // A new background colour alters the clear, which reaches every pixel, so the areas must
        // add up to the whole output. The other changes must leave part of it alone, or nothing
        // would be saved.
        if (c.whole) EXPECT_EQ(Area(areas), int64_t{kWidth} * kHeight) << c.what;
        else EXPECT_LT(Area(areas), int64_t{kWidth} * kHeight) << c.what;
        // And back again.
        Check(frame(changed), frame(base), std::string(c.what) + ", undone");
    }
}

TEST_F(DrawCommandsTest, ATextureThatChangesInPlaceIsAlwaysDrawnAgain) {
    const Frame frame{[](DrawCommands& list, SDL_Texture* disc, SDL_Texture*) {
        list.Add(Clear(0, 0, 0));
        DrawCommand video = Copy(disc, {50, 60, 24, 24});
        // The two lists are equal in every field, so only this mark can tell that the texture's
        // pixels may have changed since the last frame.
        video.changing = true;
        list.Add(video);
    }};
    const std::vector<SDL_Rect> areas = Check(frame, frame, "a video frame");
    ASSERT_FALSE(areas.empty());
    // Starts from the first area and grows to the box around all of them. If the 24 by 24 target
    // lies within that box, their intersection is the target itself.
    SDL_Rect all = areas.front();
    for (const SDL_Rect& a : areas) SDL_UnionRect(&all, &a, &all);
    const SDL_Rect video{50, 60, 24, 24};
    SDL_Rect covered{};
    ASSERT_TRUE(SDL_IntersectRect(&all, &video, &covered));
    EXPECT_TRUE(covered.w == video.w && covered.h == video.h);
}

TEST_F(DrawCommandsTest, ANewTextureAtAFreedOnesAddressIsNotTakenForIt) {
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* first = SDL_CreateTextureFromSurface(renderers_[0], plain);
    const uint64_t firstId = DrawCommands::IdOf(first);
    // An id has to stay the same for as long as its texture lives, or an unchanged frame would
    // look changed.
    EXPECT_EQ(DrawCommands::IdOf(first), firstId) << "a texture keeps its id";
    SDL_DestroyTexture(first);
    // SDL often hands the freed memory to the next texture.
    SDL_Texture* second = SDL_CreateTextureFromSurface(renderers_[0], plain);
    // The new id must differ even if the address is the same; with equal ids a new picture would
    // pass for the old one and its place would not be redrawn.
    EXPECT_NE(DrawCommands::IdOf(second), firstId);
    SDL_DestroyTexture(second);
    SDL_FreeSurface(plain);
}

TEST_F(DrawCommandsTest, ScatteredChangesStayFewAreas) {
    const auto frame = [](float shift) {
        return Frame{[shift](DrawCommands& list, SDL_Texture* disc, SDL_Texture*) {
            list.Add(Clear(0, 0, 0));
            // Forty small discs all over the output, each moving a little.
            for (int i = 0; i < 40; ++i)
                list.Add(Copy(disc, {static_cast<float>((i * 37) % 140) + shift, static_cast<float>((i * 53) % 220), 12, 12}));
        }};
    };
    const std::vector<SDL_Rect> areas = Check(frame(0.0f), frame(1.0f), "forty moved discs");
    // Forty discs have moved, so areas have to be joined to stay within 16. Each area costs
    // another pass over the command list.
    EXPECT_LE(areas.size(), 16u);
    EXPECT_FALSE(areas.empty());
}

TEST_F(DrawCommandsTest, AnotherOutputSizeIsDrawnWhole) {
    DrawCommands before, now;
    before.Reset(kWidth, kHeight);
    now.Reset(kWidth / 2, kHeight);
    before.Add(Clear(0, 0, 0));
    now.Add(Clear(0, 0, 0));
    // The commands are equal and only the output's width differs, 160 against 80. The old picture
    // cannot be kept, so one area of the new size, 80 by 240, is expected.
    const std::vector<SDL_Rect> areas = ChangedAreas(before, now);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].w, kWidth / 2);
    EXPECT_EQ(areas[0].h, kHeight);
}

}  // namespace
