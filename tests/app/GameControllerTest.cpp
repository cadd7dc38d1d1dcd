#include <SDL.h>
#include <gtest/gtest.h>

#include "SceneBuilder.h"
#include "cycle/DragScript.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "fish/BaitScript.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/runtime/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/storage/Preferences.h"
#include "support/DummyWindowTest.h"

using namespace Engine;

namespace {

using GameControllerTest = DummyWindowTest;

// A controller plugged in while the game runs: A casts, the stick steers at the speed of the
// fastest drag, the game's vibration rumbles it, and unplugged it steers no more.
TEST_F(GameControllerTest, AVirtualControllerCastsWithAAndSteersWithTheStick) {
    const std::unique_ptr<Runtime> runtime = Open({}, true);
    // A player who answered the consent popup before: A reaches the casting control.
    Preferences::SetInt("UserAcceptGDPR", 1);
    BuildMainScene(runtime->scene());
    runtime->Frame();
    // Only the test's own vibration reaches the pad: frames run in real time here, and a fish that a
    // slow frame lets the rising hook catch would rumble it too.
    BaitScript::instance->ableToVibrate = false;

    static int rumbles = 0;
    rumbles = 0;
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Test Pad";
    // Counts the starts of rumbles; SDL stops one with (0, 0) when it runs out.
    pad.Rumble = [](void*, Uint16 low, Uint16 high) {
        if (low || high) ++rumbles;
        return 0;
    };
    LogCapture log;
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    runtime->Frame();
    EXPECT_TRUE(log.Contains("game controller connected: Test Pad"));

    auto runUntil = [&](auto done, double seconds) {
        const double end = Time::unscaledTime() + seconds;
        while (!done() && Time::unscaledTime() < end) runtime->Frame();
        return done();
    };
    RotatingBar& bar = *runtime->scene().FindObjectOfType<RotatingBar>();
    ASSERT_TRUE(runUntil([&] { return bar.rotate; }, 5.0));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    runtime->Frame();
    runtime->Frame();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    runtime->Frame();
    EXPECT_FALSE(bar.rotate) << "A stopped the bar";

    // The cast runs in real time: a faster clock brings the rising hook sooner.
    MoveScript& hook = *MoveScript::instance;
    Time::SetTimeScale(4.0f);
    ASSERT_TRUE(runUntil([&] { return hook.HOOK_STATE == "caughting" && hook.timeOut; }, 60.0)) << hook.HOOK_STATE;
    Time::SetTimeScale(1.0f);

    Transform& bait = hook.bait->transform();
    const float speed = runtime->scene().FindObjectOfType<DragScript>()->speed;
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    runtime->Frame();
    const float start = bait.position().x;
    float expected = 0.0f;
    for (int i = 0; i < 10; ++i) {
        runtime->Frame();
        expected += Time::deltaTime() * speed * Device::screenWidth() / (60.0f * DragScript::kTopDragSweepSeconds);
    }
    ASSERT_LT(BaitScript::instance->catchCount, BaitScript::instance->maxCatch) << "a full hook steers no more";
    EXPECT_NEAR(bait.position().x - start, expected, 1e-3f);
    EXPECT_GT(expected, 0.05f);

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    runtime->Frame();
    const float still = bait.position().x;
    runtime->Frame();
    EXPECT_FLOAT_EQ(bait.position().x, still) << "a centred stick";

    // Fish hooked on the way up rumble too, and SDL passes on no rumble while the same one still
    // runs (150 ms): first a frame after the last rumble has run out in which no fish is hooked.
    for (int tries = 0; tries < 20; ++tries) {
        SDL_Delay(300);
        const int vibrations = Device::vibrationCount();
        runtime->Frame();
        if (Device::vibrationCount() == vibrations) break;
    }
    const int rumblesBefore = rumbles;
    Device::Vibrate();
    runtime->Frame();
    EXPECT_EQ(rumbles, rumblesBefore + 1);

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    runtime->Frame();
    runtime->Frame();
    EXPECT_TRUE(log.Contains("game controller disconnected: Test Pad"));
    EXPECT_EQ(Input::steering(), 0.0f);
}

}  // namespace
