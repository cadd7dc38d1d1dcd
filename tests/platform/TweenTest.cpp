/*
 * Drives tweens through a headless game and compares the values they write with values worked out
 * by hand. A test starts a tween through a Tweens function, chains its options and then advances
 * with game.Frames, where 60 frames make one second, so a half-second tween spans 30. The easing
 * test needs no game, as it calls Evaluate directly; the others share a fixture with one scene and
 * one object.
 */
#include <gtest/gtest.h>

#include "support/HeadlessGame.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
    const Ease all[] = {Ease::Linear,    Ease::InSine,   Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,
                        Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,   Ease::InOutCubic,
                        Ease::InBack,    Ease::OutBack,  Ease::InOutBack, Ease::OutBounce};
    for (Ease e : all) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-5) << static_cast<int>(e);
    }
    // Values at the midpoint tell apart curves whose ends agree: InQuad gives 0.5 * 0.5 = 0.25,
    // OutQuad mirrors it to 1 - 0.25 = 0.75, and InSine gives 1 - cos(45°), about 0.293.
    const std::pair<Ease, float> halfway[] = {{Ease::Linear, 0.5f},   {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
                                              {Ease::InCubic, 0.125f}, {Ease::InOutSine, 0.5f}, {Ease::InOutCubic, 0.5f},
                                              {Ease::InSine, 1.0f - std::cos(Mathf::PI / 4)}};
    for (auto [e, v] : halfway) EXPECT_NEAR(Evaluate(e, 0.5f), v, 1e-5) << static_cast<int>(e);
}

class TweenTest : public ::testing::Test {
protected:
    // Initialisers run in declaration order, so game must stay first, then object, then the
    // reference t.
    HeadlessGame game;
    GameObject* object = game.scene().CreateObject("moved");
    Transform& t = object->transform();
};

TEST_F(TweenTest, AMoveReachesItsTargetOnTimeAndCompletesOnce) {
    int completed = 0;
    Tweens::Move(t, {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    game.Frames(30);
    EXPECT_NEAR(t.position().x, 3.0f, 1e-3);
    game.Frames(30);
    EXPECT_FLOAT_EQ(t.position().x, 6.0f);
    // The move is over after 60 frames; these 30 extra ones would show a second completion or a
    // finished tween still counted as active.
    game.Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Of(game.scene()).activeCount(), 0u);
}

TEST_F(TweenTest, ADelayWaitsAndTheStartIsReadWhenItStarts) {
    Tweens::Scale(t, {3, 3, 1}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    game.Frames(15);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    t.SetLocalScale({2, 2, 1});  // changed during the delay: the tween starts from here
    game.Frames(30);
    // 45 frames have passed: 30 of delay and 15 of the 30 the tween lasts. Halfway from 2 to 3 is
    // 2.5; a start read at creation would give 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(t.localScale().x, 2.5f, 0.05f);
    game.Frames(20);
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
}

TEST_F(TweenTest, LoopsRestartOrPingPong) {
    std::vector<float> seen;
    Tweens::Value(0.0f, 10.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).SetLoops(2, LoopType::PingPong);
    game.Frames(30);
    // The fifteenth value of 30 should be about 5; one frame moves it by a third, so the tolerance
    // of 0.4 allows for being one frame off.
    EXPECT_NEAR(seen[14], 10.0f * 15 / 30, 0.4f);
    EXPECT_FLOAT_EQ(seen.back(), 10.0f);
    game.Frames(30);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f) << "the second loop plays back";
    const size_t count = seen.size();
    game.Frames(10);
    EXPECT_EQ(seen.size(), count) << "done after two loops";

    int restarts = 0;
    float last = 0.0f;
    // A falling p marks a new loop. A loop takes 15 frames, so 2 seconds hold 8 loops and about 7
    // restarts; asking for 6 leaves room at the ends.
    Tweens::MoveLocal(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(-1).OnUpdate([&](float p) {
        if (p < last) ++restarts;
        last = p;
    });
    game.Seconds(2.0);
    EXPECT_GE(restarts, 6) << "an endless restart loop starts over every 0.25 s";
}

TEST_F(TweenTest, ATimeScaleOfZeroFreezesTweens) {
    Tweens::Move(t, {0, 5, 0}, 1.0f).SetEase(Ease::Linear);
    game.Frames(6);
    const float y = t.position().y;
    Time::SetTimeScale(0.0f);
    game.Frames(60);
    EXPECT_FLOAT_EQ(t.position().y, y);
    Time::SetTimeScale(1.0f);
    game.Frames(60);
    EXPECT_FLOAT_EQ(t.position().y, 5.0f);
}

TEST_F(TweenTest, TweensEndWithTheirTargetOrWhenKilled) {
    int calls = 0;
    Tween gone = Tweens::Move(t, {5, 0, 0}, 1.0f).OnUpdate([&](float) { ++calls; });
    game.Frames(5);
    game.scene().Destroy(object);
    // The count is taken after this frame, so an update made in the frame of the destruction
    // doesn't fail the test.
    game.Frames(1);
    const int atDestroy = calls;
    game.Frames(30);
    EXPECT_EQ(calls, atDestroy);
    EXPECT_FALSE(gone.IsActive());

    GameObject* other = game.scene().CreateObject("other");
    bool completed = false;
    Tween jump = Tweens::Move(other->transform(), {0, 2, 0}, 5.0f).OnComplete([&] { completed = true; });
    game.Frames(3);
    // Just 3 frames of the 5 seconds have run, so y reaches 2 and the callback fires through the
    // kill itself. The returned 1 is the number of tweens ended for that object.
    EXPECT_EQ(Tweens::Kill(*other, true), 1);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(other->transform().position().y, 2.0f) << "killed with completion jumps to the end";

    float value = 0.0f;
    // This tween has no object to end with, so it is stopped through its handle.
    Tween stopped = Tweens::Value(0, 1, 1.0f, [&](float v) { value = v; });
    game.Frames(10);
    stopped.Kill();
    const float at = value;
    game.Frames(30);
    EXPECT_FLOAT_EQ(value, at);
}

// An alpha tween fades from the alpha it finds when it starts, keeps the colour, and ends with its
// component, whichever kind of thing shows the colour.
TEST_F(TweenTest, AnAlphaTweenFadesWhatShowsAColourAndKeepsItsColour) {
    const Color yellow{1.0f, 0.92f, 0.016f, 0.8f};
    auto* canvas = UI::CreateCanvas(game.scene());
    auto* image = UI::Create<UI::Image>(game.scene(), "image", *canvas, UI::Anchors::Center(), {}, {10, 10});
    auto* sprite = game.scene().CreateObject("sprite")->AddComponent<SpriteRenderer>();
    auto* label = game.scene().CreateObject("label")->AddComponent<TextLabel>();
    image->SetColor(yellow);
    sprite->SetColor(yellow);
    label->SetColor(yellow);
    const Color start{yellow.r, yellow.g, yellow.b, 0.8f};
    Tweens::Alpha(*image, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Alpha(*sprite, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Alpha(*label, 0.0f, 0.5f).SetEase(Ease::Linear);
    game.Frames(15);
    for (const Color c : {image->color(), sprite->color(), label->color()}) {
        EXPECT_NEAR(c.a, 0.4f, 0.02f) << "half way";
        // The start alpha is put in place of the faded one, so the comparison covers red, green
        // and blue alone.
        EXPECT_EQ((Color{c.r, c.g, c.b, start.a}), start) << "the colour is kept";
    }
    game.Frames(15);
    for (const Color c : {image->color(), sprite->color(), label->color()}) EXPECT_FLOAT_EQ(c.a, 0.0f);

    int steps = 0;
    Tweens::Alpha(*image, 1.0f, 1.0f).OnUpdate([&](float) { ++steps; });
    game.Frames(5);
    game.scene().Destroy(&image->gameObject());
    game.Frames(1);
    const int atDestroy = steps;
    game.Frames(10);
    EXPECT_EQ(steps, atDestroy) << "it ends with its component";
}

}  // namespace
