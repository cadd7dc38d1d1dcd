/*
 * Runs small visual effects on objects in a headless game and compares what they show with the
 * game time passed. A test adds the component, usually notes Time::time() as the start, steps
 * frames, and samples scale, colour, position or activity. Many sample times sit just before and
 * just after a turning point, with slack of a frame or so, because a change is seen only once a
 * frame has run. Values that may vary, such as a start delay or a turning speed, are checked as
 * ranges. The press test feeds pointer events through Input instead of calling the effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/FirstTutor.h"
#include "effects/MoveOnLine.h"
#include "effects/MultiColor.h"
#include "effects/ObjectDestroy.h"
#include "effects/ParticleScript.h"
#include "effects/PulseAnimation.h"
#include "effects/ShowWithHideText.h"
#include "fish/FishScript.h"
#include "fish/ShinyScript.h"
#include "platform/base/Log.h"
#include "platform/drawing/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"
#include "support/HeadlessGame.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A headless game with an event system and a canvas, and a clock of game time since a motion's
// start: each effect is added to an object and the frames after it are read.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateEventSystem(scene());
        canvas_ = CreateCanvas(scene());
        game_.Frames(1);
    }
    Scene& scene() { return game_.scene(); }
    Rect* Element(const char* name, Vec2 at = {}, Vec2 size = {200, 100}) {
        return CreateElement(scene(), name, *canvas_, Anchors::Center(), at, size);
    }
    // Runs frames until `seconds` of game time have passed since `start`.
    void RunTo(double start, double seconds) {
        while (Time::time() - start < seconds - 1e-6) game_.Frames(1);
    }
    float ScaleOf(const Component& c) { return c.transform().localScale().x; }

    HeadlessGame game_;
    Canvas* canvas_ = nullptr;
};

TEST_F(EffectsTest, PulseAnimationSwingsBetweenItsScaleAndTheTopWithoutEnd) {
    Rect* button = Element("Collect");
    auto* pulse = button->gameObject().AddComponent<PulseAnimation>();
    const double start = Time::time();
    // Sampled over three legs: the top (1.2) comes 0.7 s in, plus a start delay of at most 0.3 s.
    double firstTop = -1.0;
    double backAt = -1.0;
    float highest = 0.0f;
    while (Time::time() - start < 2.2) {
        game_.Frames(1);
        const float scale = ScaleOf(*pulse);
        highest = std::max(highest, scale);
        if (firstTop < 0.0 && scale > 1.1999f) firstTop = Time::time() - start;
        // The scale also rests at 1 before the pulse starts, so the return is looked for only once
        // the top has been seen; -1 means not seen yet.
        if (firstTop >= 0.0 && backAt < 0.0 && scale < 1.0001f) backAt = Time::time() - start;
    }
    EXPECT_EQ(pulse->rectTransform, button);
    EXPECT_NEAR(highest, 1.2f, 1e-4f);
    // Without a start delay the top comes after one leg of 0.7 s, with the longest delay after 1.0
    // s; one frame of 1/60 s is allowed on either side.
    EXPECT_GE(firstTop, 0.7 - 1.0 / 60);
    EXPECT_LE(firstTop, 1.0 + 1.0 / 60);
    EXPECT_NEAR(backAt - firstTop, 0.7, 2.5 / 60) << "back at its own scale one leg later";
}

TEST_F(EffectsTest, PulseAnimation2PulsesAfterOneSecondAndThenEveryDelayPlusOne) {
    Rect* upgrade = Element("Upgrade");
    Button* button = upgrade->gameObject().AddComponent<Button>();
    auto* pulse = upgrade->gameObject().AddComponent<PulseAnimation2>();
    // The pulse itself takes one second, so a delay of 1 gives a period of 2 s from start to
    // start.
    pulse->delay = 1.0f;
    pulse->onlyWhileInteractable = button;
    const double start = Time::time();
    game_.Frames(1);
    struct Sample {
        double at;
        int pulses;
        float scale;
    };
    // Pulses begin at 1, 3 and 5 s; each is 0.5 s up to 1.2 and 0.5 s back.
    const Sample samples[] = {{0.95, 0, 1.0f}, {1.5, 1, 1.2f}, {2.0, 1, 1.0f}, {2.95, 1, 1.0f},
                              {3.5, 2, 1.2f},  {4.05, 2, 1.0f}, {5.5, 3, 1.2f}};
    for (const Sample& s : samples) {
        RunTo(start, s.at);
        EXPECT_EQ(pulse->pulses(), s.pulses) << s.at;
        EXPECT_NEAR(ScaleOf(*pulse), s.scale, 0.02f) << s.at;
    }
    // An upgrade the player cannot afford stays still.
    button->SetInteractable(false);
    // The button went off at 5.5 s, at the top of the third pulse. Running to 9.5 s passes the
    // starts due at 7 and 9 s, and a scale of 1 shows that the pulse already begun still finished.
    RunTo(start, 9.5);
    EXPECT_EQ(pulse->pulses(), 3);
    EXPECT_FLOAT_EQ(ScaleOf(*pulse), 1.0f);
}

TEST_F(EffectsTest, ParticleScriptPlaysAtOnceWithoutDelayAndAfterThreeToFiveSecondsWithOne) {
    struct Case {
        float delayTime;
        double notBefore;  // seconds after start
        double by;
    };
    // A delay of zero or less plays in the first frame. A positive one only switches waiting on:
    // the 10 is replaced by a time from 3 to 5 s, so the effect must not wait ten seconds.
    const Case cases[] = {{0.0f, 0.0, 1.0 / 60}, {-2.0f, 0.0, 1.0 / 60}, {10.0f, 3.0, 5.0 + 1.0 / 60}};
    for (const Case& c : cases) {
        GameObject* vent = scene().CreateObject("Vent");
        auto* bubbles = vent->AddComponent<ParticleSystem>();
        bubbles->Stop();  // it played on awake
        auto* script = vent->AddComponent<ParticleScript>();
        script->delayTime = c.delayTime;
        const double start = Time::time();
        double playedAt = -1.0;
        // Six seconds is past the latest start, so a script that never plays ends the loop with
        // playedAt at -1, which fails the lower bound.
        while (playedAt < 0.0 && Time::time() - start < 6.0) {
            game_.Frames(1);
            if (bubbles->isPlaying()) playedAt = Time::time() - start;
        }
        EXPECT_EQ(script->bubble, bubbles);
        EXPECT_GE(playedAt, c.notBefore) << c.delayTime;
        EXPECT_LE(playedAt, c.by + 1e-6) << c.delayTime;
        if (c.delayTime > 0.0f) EXPECT_TRUE(script->delayTime >= 3.0f && script->delayTime <= 5.0f) << script->delayTime;
        else EXPECT_FLOAT_EQ(script->delayTime, c.delayTime);
        scene().Destroy(vent);
    }
}

TEST_F(EffectsTest, ParticleScriptHeldByTimeOutNeverPlays) {
    GameObject* vent = scene().CreateObject("Vent");
    auto* bubbles = vent->AddComponent<ParticleSystem>();
    bubbles->Stop();  // it played on awake
    auto* script = vent->AddComponent<ParticleScript>();
    script->delayTime = 1.0f;
    script->timeOut = true;
    game_.Seconds(6.0);
    // timeOut keeps the timer from counting at all, rather than only blocking the play at its end.
    EXPECT_FLOAT_EQ(script->timer, 0.0f);
    EXPECT_FALSE(bubbles->isPlaying());
    // And a script with no particle effect on its object does nothing.
    scene().CreateObject("Empty")->AddComponent<ParticleScript>();
    game_.Frames(3);
}

TEST_F(EffectsTest, ShowWithHideTextFadesInHoldsFadesOutAndSwitchesItsObjectOff) {
    Rect* label = Element("Result");
    auto* text = label->gameObject().AddComponent<Text>();
    text->SetText("PERFECT! +20m");
    label->gameObject().AddComponent<ShowWithHideText>();
    const double start = Time::time();
    game_.Frames(1);
    EXPECT_LT(text->color().a, 0.2f) << "it starts clear";
    // The fade in takes 0.4 s and the hold 1 s, so the text is fully opaque from 0.4 to 1.4 s; the
    // samples touch both ends and the middle.
    for (const double at : {0.41, 0.9, 1.39}) {
        RunTo(start, at);
        EXPECT_FLOAT_EQ(text->color().a, 1.0f) << at;
    }
    // The fade out lasts 2 s, from 1.4 to 3.4 s, so 2.4 s is its midpoint. The two samples that
    // follow lie on either side of 3.4 s, when the object goes inactive.
    RunTo(start, 2.4);
    EXPECT_GT(text->color().a, 0.05f);
    EXPECT_LT(text->color().a, 0.95f) << "half way out";
    RunTo(start, 3.38);
    EXPECT_TRUE(label->gameObject().activeSelf());
    RunTo(start, 3.43);
    EXPECT_FLOAT_EQ(text->color().a, 0.0f);
    EXPECT_FALSE(label->gameObject().activeSelf()) << "inactive right after";

    // Switched on again it does not fade again; a new one does.
    label->gameObject().SetActive(true);
    game_.Seconds(1.0);
    EXPECT_FLOAT_EQ(text->color().a, 0.0f);
    // The finished component gives way to a fresh one, so the object still carries a single fader.
    // One second later the new one is in its hold, hence the full alpha.
    ShowWithHideText::ReplaceOn(label->gameObject());
    game_.Seconds(1.0);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    EXPECT_EQ(label->gameObject().GetComponents<ShowWithHideText>().size(), 1u);
}

TEST_F(EffectsTest, ShowWithHideTextWithoutATextSaysSoAndStays) {
    LogCapture log;
    Rect* empty = Element("No Text");
    empty->gameObject().AddComponent<ShowWithHideText>();
    game_.Seconds(4.0);
    EXPECT_TRUE(log.Contains("Text is null"));
    EXPECT_TRUE(empty->gameObject().activeSelf());
}

TEST_F(EffectsTest, AShineTurnsUntilItsFishIsHookedAndKeepsItsAngleThen) {
    GameObject* fishObject = scene().CreateObject("Fish");
    auto* fish = fishObject->AddComponent<FishScript>();
    GameObject* shineObject = scene().CreateObject("Shine", &fishObject->transform());
    auto* shine = shineObject->AddComponent<ShinyScript>();
    shine->fish = fish;
    GameObject* loose = scene().CreateObject("Loose Shine");
    auto* alone = loose->AddComponent<ShinyScript>();
    game_.Frames(1);
    EXPECT_GE(shine->speed, 40.0f);
    EXPECT_LE(shine->speed, 80.0f);

    const float before = shineObject->transform().rotation();
    game_.Seconds(1.0);
    const float turned = shineObject->transform().rotation() - before;
    EXPECT_NEAR(turned, shine->speed, shine->speed * 0.05f) << "speed degrees a second";

    fish->baited = true;
    // One frame passes between hooking and reading the angle, so it does not matter whether the
    // shine had already turned in that frame.
    game_.Frames(1);
    const float hooked = shineObject->transform().rotation();
    game_.Seconds(1.0);
    EXPECT_FLOAT_EQ(shineObject->transform().rotation(), hooked);

    const float aloneBefore = loose->transform().rotation();
    game_.Frames(10);
    EXPECT_GT(loose->transform().rotation(), aloneBefore) << "a shine without a fish keeps turning";
    (void)alone;
}

TEST_F(EffectsTest, MultiColorColoursEveryLiveParticleAndAnEmptyEffectNone) {
    GameObject* burst = scene().CreateObject("Confetti");
    auto* confetti = burst->AddComponent<ParticleSystem>();
    // Without play on awake and with no emission, the only particles are the ten from Emit, and a
    // lifetime of 5 s keeps them alive until the check.
    confetti->playOnAwake = false;
    confetti->emissionRate = 0.0f;
    confetti->lifetime = 5.0f;
    // Grey with alpha 0.25 is the mark of an uncoloured particle: recolouring has to change the
    // hue and raise alpha to 1.
    confetti->startColor = {0.5f, 0.5f, 0.5f, 0.25f};
    auto* colours = burst->AddComponent<MultiColor>();
    game_.Frames(2);
    EXPECT_EQ(colours->particleSystem, confetti);
    EXPECT_EQ(colours->totalParticles, 0);
    EXPECT_TRUE(colours->particles.empty());

    confetti->Emit(10);
    game_.Frames(1);
    EXPECT_EQ(colours->totalParticles, 10) << "the buffer is filled before the colour pass";
    std::vector<Particle> now;
    // Read back from the particle system, not from the component's buffer, so the test sees
    // colours that were really written back.
    ASSERT_EQ(confetti->GetParticles(now), 10);
    int grey = 0;
    for (const Particle& p : now) {
        EXPECT_FLOAT_EQ(p.startColor.a, 1.0f);
        grey += p.startColor.r == 0.5f && p.startColor.g == 0.5f && p.startColor.b == 0.5f ? 1 : 0;
    }
    EXPECT_EQ(grey, 0);
    EXPECT_FLOAT_EQ(colours->color.a, 1.0f);
}

TEST_F(EffectsTest, ObjectDestroyRemovesItsObjectAfterOneAndAHalfSeconds) {
    // A Ref turns false when its object is destroyed, so it can be tested afterwards; a plain
    // pointer would dangle.
    Ref<GameObject> pop = scene().CreateObject("Pop");
    pop->AddComponent<ObjectDestroy>();
    const double start = Time::time();
    game_.Frames(1);
    RunTo(start, 1.45);
    EXPECT_TRUE(pop);
    RunTo(start, 1.55);
    EXPECT_FALSE(pop);
}

TEST_F(EffectsTest, FirstTutorClosesOnAPressAndThePressGoesOnToTheControlUnderIt) {
    Button* control = CreateButton(scene(), "Cast", *canvas_, Anchors::Stretch(), {}, {0, 0});
    int casts = 0;
    control->onClick().AddListener([&casts] { ++casts; });
    auto* overlay = Create<Image>(scene(), "Hint", *control, Anchors::Stretch(), {}, {0, 0});
    overlay->SetColor(Color::Clear());
    overlay->gameObject().AddComponent<FirstTutor>();
    game_.Frames(1);
    const Vec2 at = overlay->ScreenRect().center();
    Input::PointerDown(0, at);
    game_.Frames(1);
    EXPECT_FALSE(overlay->gameObject().activeSelf()) << "closed as the finger goes down";
    // The overlay is gone by the release, yet the press must still count as a click on the
    // control: down and up at the same point, and exactly one cast.
    Input::PointerUp(0, at);
    game_.Frames(2);
    EXPECT_EQ(casts, 1);
}

TEST_F(EffectsTest, MoveOnLineSwingsAcrossToItsFinishAndBackKeepingItsHeight) {
    // In the world: the object's x goes to the finish's; y and z stay.
    GameObject* finish = scene().CreateObject("Finish");
    // The finish has another height, 9 against 2, so a mover that copied the whole position would
    // fail the y check.
    finish->transform().SetPosition({3.0f, 9.0f, 0.0f});
    GameObject* mover = scene().CreateObject("Mover");
    mover->transform().SetPosition({-1.0f, 2.0f, 0.5f});
    auto* line = mover->AddComponent<MoveOnLine>();
    line->pointFinish = finish;
    // Inside the interface: the element's middle goes above the finish element's.
    Rect* target = Element("Gauge", {300, 400}, {20, 20});
    Rect* hand = Element("Hand", {-200, -100}, {80, 80});
    auto* handLine = hand->gameObject().AddComponent<MoveOnLine>();
    handLine->pointFinish = &target->gameObject();
    // Without a finish it stays.
    GameObject* stuck = scene().CreateObject("Stuck");
    stuck->transform().SetPosition({1.0f, 1.0f, 0.0f});
    stuck->AddComponent<MoveOnLine>();

    // Each reaches its finish one leg (0.7 s) after it left, and is back one leg later.
    struct Track {
        float from, to;
        double reached = -1.0, back = -1.0;
    };
    Track world{-1.0f, 3.0f};
    Track ui{-200.0f, 300.0f};
    double left = -1.0;
    const double start = Time::time();
    while (Time::time() - start < 2.0) {
        game_.Frames(1);
        const double now = Time::time() - start;
        const float x = mover->transform().position().x;
        // The first changed position is seen one frame after the mover set off, so a frame is
        // taken off. This one time serves both tracks.
        if (left < 0.0 && x != -1.0f) left = now - 1.0 / 60;
        for (auto [track, value] : {std::pair{&world, x}, std::pair{&ui, hand->anchoredPosition().x}}) {
            // A thousandth of the travel: 0.004 for the world's 4 units and 0.5 for the 500 units
            // of the element.
            const float tolerance = std::fabs(track->to - track->from) * 1e-3f;
            if (track->reached < 0.0 && std::fabs(value - track->to) < tolerance) track->reached = now;
            if (track->reached >= 0.0 && track->back < 0.0 && std::fabs(value - track->from) < tolerance) track->back = now;
        }
        EXPECT_FLOAT_EQ(mover->transform().position().y, 2.0f);
        EXPECT_FLOAT_EQ(mover->transform().position().z, 0.5f);
        EXPECT_FLOAT_EQ(hand->anchoredPosition().y, -100.0f);
    }
    ASSERT_GE(left, 0.0);
    for (const Track& track : {world, ui}) {
        EXPECT_NEAR(track.reached - left, 0.7, 1.5 / 60) << track.to;
        EXPECT_NEAR(track.back - track.reached, 0.7, 1.5 / 60) << track.to;
    }
    EXPECT_FLOAT_EQ(stuck->transform().position().x, 1.0f);
}

}  // namespace
