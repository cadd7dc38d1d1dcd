#pragma once

#include "HeadlessGame.h"
#include "SceneBuilder.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "fish/BaitScript.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

// The real scene in a headless game with a save folder of its own, and the few moves the tests of
// a cast need.
class MainScene {
public:
    MainScene() : game(Options()) {
        BuildMainScene(game.scene());
        game.Frames(1);
    }

    MoveScript& hook() { return *MoveScript::instance; }
    BaitScript& bait() { return *BaitScript::instance; }
    RotatingBar& bar() { return *game.scene().FindObjectOfType<RotatingBar>(); }

    // Taps the casting control in the middle of the screen (reference canvas coordinates).
    void Tap(float x = 540.0f, float y = 1200.0f) {
        const double now = Engine::Time::unscaledTime();
        const Engine::Vec2 at{x * game.runtime().backend().width() / 1080.0f, y * game.runtime().backend().height() / 1920.0f};
        game.runtime().QueueInput({{now, Engine::ScriptedInput::Kind::PointerDown, 0, at},
                                   {now + 0.05, Engine::ScriptedInput::Kind::PointerUp, 0, at}});
    }

    // Stops the swinging bar at `degrees` as a tap would.
    void StopBarAt(float degrees) {
        bar().rotate = true;
        bar().transform().SetLocalRotation(degrees);
        bar().onStopRotating();
    }

    // Runs frames until the predicate holds; false when `seconds` of game time pass first.
    template <class Predicate>
    bool RunUntil(Predicate done, double seconds = 60.0) {
        const double end = Engine::Time::time() + seconds;
        while (!done()) {
            if (Engine::Time::time() > end) return false;
            game.Frames(1);
        }
        return true;
    }

    // Runs the payout of the cast that has just surfaced until the casting bar swings again, then
    // takes the catch with the plain collect when there is one, as a player in a hurry would.
    bool CollectPayout(double seconds = 10.0) {
        if (!RunUntil([&] { return bar().rotate; }, seconds)) return false;
        if (hook().collectCatchBar && hook().collectCatchBar->activeSelf()) hook().CollectMoney();
        return true;
    }

    HeadlessGame game;

private:
    static HeadlessGame::Options Options() {
        HeadlessGame::Options options;
        options.withSaveFolder = true;
        return options;
    }
};
