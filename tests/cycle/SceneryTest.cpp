/*
 * The scenery is tested piece by piece in a bare HeadlessGame, without the hook or the bar: the
 * camera size for different screen shapes, the sky that changes with the number of throws, and the
 * rows of tiles that scroll and wrap around. Scrolling tests build a row with Row, run one frame
 * so that it collects its tiles, and then step until the first tile has moved to the back.
 */
#include <gtest/gtest.h>

#include "support/HeadlessGame.h"
#include "cycle/ResizeCamera.h"
#include "cycle/ScrollScript.h"
#include "cycle/Skies.h"
#include "platform/scene/GameObject.h"
#include "platform/drawing/SpriteRenderer.h"

using namespace Engine;

namespace {

TEST(ResizeCameraTest, KeepsTheWidthOfNarrowScreensAndTheHeightOfWideOnes) {
    // The aspect is width over height. On the two narrow screens size times aspect stays the same:
    // 4.938272 × 9/16 and 6.0185185 × 9/19.5 both give 2.7778. From 10:16 upwards the size stops
    // shrinking at 4.6783624.
    const std::pair<float, float> cases[] = {
        {9.0f / 16.0f, 4.938272f}, {9.0f / 19.5f, 6.0185185f}, {10.0f / 16.0f, 4.6783624f}, {3.0f / 4.0f, 4.6783624f}};
    for (auto [aspect, size] : cases) EXPECT_NEAR(ResizeCamera::OrthographicSizeFor(aspect), size, 1e-5) << aspect;
}

TEST(SkiesTest, TheSkyChangesHalfASecondAfterEveryThirdThrowAndWraps) {
    HeadlessGame game;
    Scene& scene = game.scene();
    auto* skies = scene.CreateObject("Skies")->AddComponent<Skies>();
    for (int i = 0; i < 3; ++i) {
        GameObject* sky = scene.CreateObject("sky");
        sky->SetActive(i == 0);
        skies->skies.push_back(sky);
    }
    game.Frames(1);
    skies->countToChangeSky = 3;
    auto shown = [&] {
        for (size_t i = 0; i < skies->skies.size(); ++i)
            if (skies->skies[i]->activeSelf()) return static_cast<int>(i);
        // With no sky showing, -1 matches no expected index, so a gap between two skies fails the
        // test.
        return -1;
    };
    // One entry per throw: the index moves on at throws 3, 6, 9 and 12, and with three skies the
    // ninth throw leads back to 0.
    const int expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1};
    for (int throwNumber = 1; throwNumber <= 12; ++throwNumber) {
        skies->UpdateThrowing();
        // The samples are taken 0.4 s and 0.6 s after the throw, on either side of the half-second
        // delay.
        game.Seconds(0.4);
        const int before = shown();
        game.Seconds(0.2);
        EXPECT_EQ(shown(), expected[throwNumber - 1]) << "after throw " << throwNumber;
        if (throwNumber % 3 == 0) {
            EXPECT_NE(before, shown()) << "changes 0.5 s after the throw";
        }
    }
}

class ScrollTest : public ::testing::Test {
protected:
    ScrollScript* Row(const char* type, std::initializer_list<float> xs, float width) {
        auto* row = scene.CreateObject("row")->AddComponent<ScrollScript>();
        row->type = type;
        row->maxPos = -3.0f;
        row->speed = {1.0f, 0.0f};
        for (float x : xs) {
            GameObject* tile = scene.CreateObject("tile", &row->transform());
            tile->transform().SetPosition({x, 1.5f, 0.0f});
            auto* sprite = tile->AddComponent<SpriteRenderer>();
            sprite->SetSize({width, 0.5f});
        }
        return row;
    }
    HeadlessGame game;
    Scene& scene = game.scene();
};

TEST_F(ScrollTest, FoamTilesFormAGaplessBand) {
    // The tiles are handed over out of order on purpose; after the first frame spritePart has to
    // run from left to right.
    ScrollScript* row = Row("foam", {0.0f, -2.0f, 2.0f}, 2.0f);
    game.Frames(1);
    ASSERT_LT(row->spritePart[0]->transform().position().x, row->spritePart[1]->transform().position().x);
    ASSERT_LT(row->spritePart[1]->transform().position().x, row->spritePart[2]->transform().position().x);
    // The tiles are remembered by pointer because wrapping reorders spritePart.
    SpriteRenderer* first = row->spritePart.front();
    SpriteRenderer* last = row->spritePart.back();
    // The search stops in the very frame of the wrap, before further scrolling can blur the
    // position. At 1 m/s, 120 frames cover 2 m, and the first tile has 1 m to go from -2 to the
    // limit of -3.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120; ++i) {
            game.Frames(1);
            if (row->spritePart.back() == first) return true;
        }
        return false;
    }());
    // The distance equals one tile width, so the wrapped tile touches its neighbour with neither
    // gap nor overlap.
    EXPECT_NEAR(first->transform().position().x - last->transform().position().x, 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(first->transform().position().y, 1.5f);
}

TEST_F(ScrollTest, CloudsComeBackTenMetresOutPlusACloud) {
    ScrollScript* row = Row("cloud", {-2.5f, 0.0f}, 1.5f);
    game.Frames(1);
    SpriteRenderer* first = row->spritePart.front();
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120; ++i) {
            game.Frames(1);
            if (row->spritePart.back() == first) return true;
        }
        return false;
    }());
    // Unlike foam, a cloud returns to a fixed place, 10 + 1.5 = 11.5, wherever the last cloud is.
    EXPECT_NEAR(first->transform().position().x, 10.0f + 1.5f, 1e-4);
}

}  // namespace
